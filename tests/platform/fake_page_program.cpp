// Stands in for the page program in tests: writes down every line it is sent (to the file named first)
// and, for each page it is told to load, reports a navigation from it, after some lines the game must
// drop. A page ending in "/exit" ends it; "/back" reports the back key. With --stubborn it outlasts the
// end of its input and a polite request to stop. With FAKE_PAGE_HEARD naming the file instead, its
// first line is the program's arguments.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const char* named = std::getenv("FAKE_PAGE_HEARD");
    if (!named && argc < 2) return 2;
    std::ofstream heard(named ? named : argv[1], std::ios::app);
    bool stubborn = false;
    if (named) heard << "args";
    for (int i = 1; i < argc; ++i) {
        stubborn = stubborn || std::string(argv[i]) == "--stubborn";
        if (named) heard << " " << argv[i];
    }
    if (named) heard << std::endl;
    if (stubborn) ::signal(SIGTERM, SIG_IGN);
    std::cout << "ready" << std::endl;
    int next = 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        heard << line << std::endl;
        if (line == "quit") break;
        if (line.rfind("load ", 0) != 0) continue;
        const std::string url = line.substr(5);
        auto endsWith = [&](const std::string& tail) {
            return url.size() >= tail.size() && url.compare(url.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (endsWith("/exit")) return 3;
        if (endsWith("/back")) {
            std::cout << "back" << std::endl;
            continue;
        }
        std::cout << "hello\nnavigate 0 " << url << "\nnavigate 5 -x\n"
                  << std::string(10000, 'x') << "\nnavigate " << next++ << " " << url << "#next" << std::endl;
    }
    if (stubborn)
        for (;;) ::pause();
    return 0;
}
