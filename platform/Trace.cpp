#include "platform/Trace.h"

#include "platform/FrameClock.h"

namespace rt {

Trace::~Trace() {
    if (out_) std::fclose(out_);
}

bool Trace::WriteTo(const std::string& path) {
    if (out_) std::fclose(out_);
    out_ = std::fopen(path.c_str(), "w");
    return out_ != nullptr;
}

void Trace::Record(std::string kind, nlohmann::json data) {
    TraceEvent e{clock_.frameCount(), clock_.time(), std::move(kind), std::move(data)};
    if (out_) {
        nlohmann::json line = {{"frame", e.frame}, {"time", e.time}, {"kind", e.kind}};
        for (auto& [key, value] : e.data.items()) line[key] = value;
        // Log lines may quote a damaged file's bytes: what is no UTF-8 is
        // written as U+FFFD rather than failing the write.
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(text.c_str(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }
    if (keep_) events_.push_back(std::move(e));
}

}  // namespace rt
