// Runs every file under the folders and files named on the command line through the fuzz target's
// entry point once, as libFuzzer does with a seed corpus, for a build without libFuzzer. A seed that
// crashes the target ends the process there (the target aborts on a broken rule); the seed is
// named first, so the failure says which.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

bool replay(const std::filesystem::path &seed)
{
    std::ifstream in(seed, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", seed.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", seed.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED-FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    bool readable = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) {
                    readable = replay(entry.path()) && readable;
                    ++replayed;
                }
        } else {
            readable = replay(path) && readable;
            ++replayed;
        }
    }
    // An empty or missing corpus replays nothing and proves nothing.
    if (replayed == 0) {
        std::fprintf(stderr, "no seed found\n");
        return 1;
    }
    std::printf("%d seeds replayed\n", replayed);
    return readable ? 0 : 1;
}
