#include "core/verify/preview_site.h"

namespace moxal::verify {

PreviewSite::~PreviewSite() {
    stop();
}

std::string PreviewSite::serve(std::shared_ptr<fs_utils::TempDir> work,
                               const std::filesystem::path& site_dir, int port) {
    if (!server_) {
        auto server = std::make_unique<StaticServer>();
        server->start(site_dir, port);  // throws before anything is kept
        server_ = std::move(server);
    } else {
        server_->set_root(site_dir);
    }
    // The previous build's folder goes once the server has moved on.
    work_ = std::move(work);
    site_dir_ = site_dir;
    return address();
}

void PreviewSite::stop() {
    if (server_) {
        server_->stop();
        server_.reset();
    }
    work_.reset();
    site_dir_.clear();
}

std::string PreviewSite::address() const {
    return server_ ? "http://127.0.0.1:" + std::to_string(server_->port()) + "/" : std::string();
}

}  // namespace moxal::verify
