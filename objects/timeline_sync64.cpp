// Sending a timeline to the companion application.
#include "objects/timeline_wrappers.h"

#include "movie/movie_board.h"
#include "remote/companion_link.h"

bool KQTimelineWrapper::synchronize64()
{
    KQMovieBoard* board = movieBoard();
    if (!board)
        return false;
    GZ64Proxy* proxy = GZ64Proxy::sharedInstance();
    if (!proxy->isConnected())
        return true;
    const CFRef<CFStringRef> document = json();
    const auto synced = CFRef<KQMovieBoard*>::retain(board);
    proxy->runBlockWithClient([document, synced](GZ64Client* client) {
        client->setTimelineData(document.get());
        synced->setSync64(true);
    });
    return true;
}

void KQTimelineWrapper::synchronizeNoTimeline64()
{
    GZ64Proxy* proxy = GZ64Proxy::sharedInstance();
    if (proxy->isConnected())
        proxy->runBlockWithClient([](GZ64Client* client) { client->setTimelineData(nullptr); });
}
