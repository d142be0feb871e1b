// "Modernize Package": the tool that gives a timeline's source movie its natural size. Main thread.
#pragma once

class GZTMovieFixingTool {
public:
    // Logs the attributes of the first source movie window's movie and gives it its natural size.
    static void fixMoviePixelationCausedByCurrentSize();
};
