// The benchmarks' scratch folder for their inputs, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace arvent::bench {

inline const std::filesystem::path& Pasta() {
    // Created on the first call; PicoMiB's forked children leave through _exit, which skips this
    // destructor and keeps the parent's folder.
    static const struct Temporaria {
        std::filesystem::path p;
        Temporaria() {
            std::string m = (std::filesystem::temp_directory_path() / "arvent-bench-XXXXXX").string();
            // mkdtemp writes the final name into m itself, so p is set afterwards.
            if (!mkdtemp(m.data())) std::abort();
            p = m;
        }
        ~Temporaria() {
            // With an error_code, a failed removal doesn't throw from the destructor.
            std::error_code e;
            std::filesystem::remove_all(p, e);
        }
    } pasta;
    return pasta.p;
}

}  // namespace arvent::bench
