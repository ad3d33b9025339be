#pragma once

#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

// The range of point sizes in which a font is converted. Nothing here keeps `min` below `max`.
struct FontEntry {
    int min = 0;
    int max = 0;
    bool enable = false;

    bool operator==(const FontEntry&) const = default;
};

// The user's settings and the XML file that holds them. Texts and font names are UTF-8.
// Every setter marks the object as changed; only Save writes the file, the destructor does not.
class XmlSettings {
public:
    // Loads the file at the ANSI `path` over the defaults. A missing or malformed file is written
    // anew; one that merely can't be read just now is left alone until LoadFile succeeds or a
    // change is saved by force.
    explicit XmlSettings(std::string path);

    // A file that lacks a required field gives false, but its printer names are taken all the
    // same, and so is its language unless that is empty.
    bool LoadFile();

    // Writes the file if anything has changed. `force` overrides ReadOnlySettings, which is
    // always saved as false. A failure is only logged, and leaves the old file whole.
    void Save(bool force);

    // The fonts to show, in order. A font known only from the file is not among them, although
    // its entry can be read and changed, and is saved.
    const std::vector<std::string>& GetFontNames() const { return fontNames; }

    // An unknown name gives 0, 0 and false.
    FontEntry GetFontSettings(const std::string& name) const;
    void SetFontSettings(const std::string& name, FontEntry entry);

    std::string GetLocalization() const { return Localization; }
    std::string GetOwnPrinterName() const { return OwnPrinterName; }
    std::string GetPrinterDefaultSelection() const { return PrinterDefaultSelection; }
    bool GetShowMessages() const { return ShowMessages; }
    bool GetShowSavingsOptions() const { return ShowSavingOptions; }
    bool GetPrintInGrayscale() const { return PrintInGrayscale; }
    bool GetPrintImages() const { return PrintImages; }
    bool GetReadOnlySettings() const { return ReadOnlySettings; }

    void SetLocalization(std::string localization);
    void SetOwnPrinterName(std::string name);
    void SetPrinterDefaultSelection(std::string name);
    void SetShowMessages(bool show);
    void SetShowSavingsOptions(bool show);
    void SetPrintInGrayscale(bool grayscale);
    void SetPrintImages(bool print);

private:
    enum class LoadResult {
        Loaded,
        Unusable,   // missing or malformed
        Unreadable, // just now; it may be perfectly good
    };

    void LoadDefaults();
    void SetDefaultFonts();

    template <typename Value>
    void Change(Value& field, Value value);

    // SettingsFile.cpp
    LoadResult Load();
    bool ReadFields(pugi::xml_node root);
    void ReadFonts(pugi::xml_node parent);
    void WriteFields(pugi::xml_node root) const;
    void WriteFonts(pugi::xml_node parent) const;

    bool unsavedChanges = false;
    bool fileIsUnread = false; // it may hold settings for which we have only the defaults
    std::string path;

    // Named as their elements in the file.
    std::string Localization;
    std::string OwnPrinterName;
    std::string PrinterDefaultSelection;
    bool ShowMessages = false;
    bool ShowSavingOptions = false;
    bool GatherStatistics = false;
    bool PrintInGrayscale = false;
    bool ReadOnlySettings = false;
    bool PrintImages = false;

    std::map<std::string, FontEntry> fonts;
    std::vector<std::string> fontNames; // each has an entry in `fonts`
};

// Whether the file at the ANSI `path` can be opened for reading.
bool FileExists(const std::string& path) noexcept;
