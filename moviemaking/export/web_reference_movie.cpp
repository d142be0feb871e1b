#include "web_reference_movie.h"

#include "platform/appkit/services/file_data.h"
#include "ui/dialogs/file_failures.h"

#include <cstdio>

namespace {

void put32(std::string& out, UInt32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put16(std::string& out, UInt16 value)
{
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xFF));
}

// Opens an atom with a placeholder size; close() writes its size once its contents are complete.
std::size_t open(std::string& out, const char (&type)[5])
{
    const std::size_t start = out.size();
    put32(out, 0);
    out.append(type, 4);
    return start;
}

void close(std::string& out, std::size_t start)
{
    const auto size = static_cast<UInt32>(out.size() - start);
    std::string sized;
    put32(sized, size);
    out.replace(start, 4, sized);
}

}  // namespace

void write_rmda(std::string& file, std::string_view name, bool versionCheck, UInt32 dataRate)
{
    const std::size_t rmda = open(file, "rmda");
    const std::size_t rdrf = open(file, "rdrf");
    put32(file, 0);
    file.append("url ", 4);
    put32(file, static_cast<UInt32>(name.size() + 1));
    file.append(name);
    file.push_back('\0');
    close(file, rdrf);
    const std::size_t rmdr = open(file, "rmdr");
    put32(file, 0);
    put32(file, dataRate);
    close(file, rmdr);
    if (versionCheck) {
        const std::size_t rmvc = open(file, "rmvc");
        put32(file, 0);
        file.append("mobi", 4);
        put32(file, 1);
        put32(file, 1);
        put16(file, 1);
        close(file, rmvc);
    }
    close(file, rmda);
}

std::string KQWebReferenceMovieBytes(std::string_view first, std::string_view fast, std::string_view mobile)
{
    std::string file;
    const std::size_t moov = open(file, "moov");
    const std::size_t rmra = open(file, "rmra");
    write_rmda(file, first, false, 2800);
    write_rmda(file, mobile, true, 11200);
    write_rmda(file, fast, true, 100000);
    close(file, rmra);
    close(file, moov);
    return file;
}

void save_web_movie(CFURLRef movieURL, CFStringRef first, CFStringRef fast, CFStringRef mobile)
{
    const auto path = CFRef<CFStringRef>::adopt(movieURL ? CFURLCopyFileSystemPath(movieURL, kCFURLPOSIXPathStyle) : nullptr);
    if (!path || CFStringGetLength(path.get()) == 0) {
        std::fprintf(stderr, "Error with movie_url in save_web_movie\n");
        return;
    }
    const auto utf8 = [](CFStringRef text) { return text ? CFStringToUTF8(text) : std::string(); };
    const std::string target = CFStringToUTF8(path.get());
    int failure = 0;
    const bool saved =
        platform::writeBytesToFileAtomically(KQWebReferenceMovieBytes(utf8(first), utf8(fast), utf8(mobile)), target, &failure);
    Notice_File_Save_Outcome(target, saved, failure);
}
