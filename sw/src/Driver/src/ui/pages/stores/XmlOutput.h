#pragma once

#include <pugixml.hpp>

#include <string>

// Collects what pugixml prints.
struct xml_string_writer : pugi::xml_writer {
    void write(const void* data, size_t size) override;

    std::string text;
};

// These throw std::bad_alloc where pugixml would go on with a piece missing.
pugi::xml_node AppendElement(pugi::xml_node parent, const char* name);
void AppendAttribute(pugi::xml_node element, const char* name, const std::string& value);

// Appends an element that holds one text node, also for an empty text.
void SetElementText(pugi::xml_node& parent, const std::string& name, const std::string& text);

// The node and its subtree, indented with tabs.
std::string NodeToString(pugi::xml_node node);
