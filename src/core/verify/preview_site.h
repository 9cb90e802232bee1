// The life of a served preview: the folder a verify built the site in, and
// the server that serves it on 127.0.0.1. A new build replaces the previous
// one (same address, the old folder removed); stop() and the destructor end
// the server and remove the folder. The desktop app holds one per window and
// stops it when the project closes or the app quits.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/util/fs_utils.h"
#include "core/verify/static_server.h"

namespace moxal::verify {

class PreviewSite {
  public:
    PreviewSite() = default;
    ~PreviewSite();
    PreviewSite(const PreviewSite&) = delete;
    PreviewSite& operator=(const PreviewSite&) = delete;

    // Serves `site_dir`, which lies inside `work` (the folder is kept from
    // now on). While a site is served already, the new one takes its place
    // at the same address. Returns the address ("http://127.0.0.1:PORT/").
    // Throws moxal::Error when no port can be opened; nothing is kept then.
    std::string serve(std::shared_ptr<fs_utils::TempDir> work,
                      const std::filesystem::path& site_dir, int port = 0);
    void stop();

    bool serving() const { return server_ != nullptr; }
    // Empty while nothing is served.
    std::string address() const;
    std::filesystem::path site_dir() const { return site_dir_; }

  private:
    std::unique_ptr<StaticServer> server_;
    std::shared_ptr<fs_utils::TempDir> work_;
    std::filesystem::path site_dir_;
};

}  // namespace moxal::verify
