// The command "New movie package...": the user chooses a movie and where its package goes; the
// movie moves into a new stand-alone movie package (importers/movie_package_creation.h), which then
// opens with its timeline and movie. Main thread.
#pragma once

// Runs the command; nothing happens when the user cancels a panel.
void KQNewMoviePackage();
