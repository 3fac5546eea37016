#pragma once

#include <string>
#include <string_view>

namespace Orbvale {

// The texts of the device's language, loaded once for the process. Main thread only.
class Localization {
public:
    // Shown for every text that cannot be found.
    static constexpr const char* MissingText = "N/A!";

    // Loads the table of the system language from the running engine's content, unless one was
    // loaded already. A fault in the resource is logged; the entries before it stay, and the
    // table is not read again in this process.
    static void LoadLanguage();
    // Drops the loaded table; the next text reads it again.
    static void Forget();

    // The text for key with "^" turned into line breaks; loads the table first when needed.
    // MissingText when the table or the key is missing.
    static std::string GetText(std::string_view key);

    // A number with a fixed count of decimals as the language writes it ("12,50" in German):
    // the table's "Decimal Separator" text stands for the point, which stays when the table has
    // none. For what the game shows only; stored values and the wire keep the point.
    static std::string FormatDecimal(double value, int decimals);
};

}  // namespace Orbvale
