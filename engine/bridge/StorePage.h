#pragma once
// Opening an application's store page by its package name: the store's https page, which a
// desktop's browser and a web page can open (the market:// form needs the phone's store app, and
// the web build refuses any address but https).

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Application;

constexpr const char* STORE_PAGE_PREFIX = "https://play.google.com/store/apps/details?id=";

// Letters, digits, '.' and '_' only, and not empty: nothing that could change what the address does.
bool IsValidPackageName(std::string_view packageName);

// STORE_PAGE_PREFIX + packageName, or nullopt for a name that is not valid.
std::optional<std::string> StorePageAddress(std::string_view packageName);

// Opens the store page through the application's address opener; a name that is not valid is refused
// with a log line and opens nothing.
bool OpenStorePage(Application& app, std::string_view packageName);

// The store page of the running application itself.
bool OpenOwnStorePage(Application& app);

}  // namespace eng
