#pragma once
// Keys of the localised texts that the game's code looks up itself (labels in the scenes
// name theirs in their I18nTextTranslator). Code passes these to I18n::Get; a test checks
// that every key written here, every key passed to I18n::Get with a quoted key or I18n::Fields() in
// the sources, and every key named by the content exists in every shipped language file.

namespace I18nKeys {

inline constexpr const char* UpgradePanelSold = "upgradepanel.sold";       ///< bought product
inline constexpr const char* UpgradePanelLocked = "upgradepanel.locked";   ///< not buyable yet
inline constexpr const char* StartBannerWave = "startbanner.wave";         ///< wave counter prefix
inline constexpr const char* StartBannerEscaped = "startbanner.escaped";   ///< escapes prefix
inline constexpr const char* NotificationTitle = "notification.title";     ///< reminder title
inline constexpr const char* NotificationMessage = "notification.message"; ///< reminder text
/// Names of the tutorial pictures (under "Tutorial/") for the player's language.
inline constexpr const char* TutorialImageEvolution = "tutorial.image.evolution";
inline constexpr const char* TutorialImageUpgrade = "tutorial.image.upgrade";

/// The translated-label id that shows the language code itself instead of a text.
inline constexpr const char* IsoCodeTextId = "ISOCode";

} // namespace I18nKeys
