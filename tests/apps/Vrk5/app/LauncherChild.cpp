// Writes its arguments, one a line, to the file named by VRK_CHILD_OUT, waits
// VRK_CHILD_SLEEP_MS milliseconds and exits with VRK_CHILD_EXIT.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char* argv[])
{
    const char* sleep = std::getenv("VRK_CHILD_SLEEP_MS");
    if (sleep)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));
    if (const char* out = std::getenv("VRK_CHILD_OUT")) {
        std::ofstream file(out, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            file << argv[i] << '\n';
    }
    const char* code = std::getenv("VRK_CHILD_EXIT");
    return code ? std::atoi(code) : 0;
}
