// Stands in for the page program in tests: writes down every line it is sent (to the file named first)
// and, for each page it is told to load, reports a navigation from it, after some lines the game must
// drop. A page ending in "/exit" ends it; "/back" reports the back key. With --stubborn it outlasts the
// end of its input and a polite request to stop.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::ofstream heard(argv[1], std::ios::app);
    const bool stubborn = argc > 2 && std::string(argv[2]) == "--stubborn";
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
