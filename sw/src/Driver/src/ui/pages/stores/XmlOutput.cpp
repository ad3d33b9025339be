/*
 * Adds elements, attributes and text to pugixml trees and prints a subtree into a string. Each
 * adding step passes its outcome to RequireMemory, since pugixml reports a failed allocation only
 * by a null handle or a false result.
 */
#include "pages/stores/XmlOutput.h"

#include <new>

namespace {

void RequireMemory(bool allocated)
{
    if (!allocated)
        throw std::bad_alloc();
}

} // namespace

void xml_string_writer::write(const void* data, size_t size)
{
    text.append(static_cast<const char*>(data), size);
}

pugi::xml_node AppendElement(pugi::xml_node parent, const char* name)
{
    const pugi::xml_node element = parent.append_child(name);
    // A null node's name is "", so its first character is 0. The name passed in must therefore not
    // be empty.
    RequireMemory(*element.name());
    return element;
}

void AppendAttribute(pugi::xml_node element, const char* name, const std::string& value)
{
    pugi::xml_attribute attribute = element.append_attribute(name);
    RequireMemory(*attribute.name() && attribute.set_value(value.c_str()));
}

void SetElementText(pugi::xml_node& parent, const std::string& name, const std::string& text)
{
    pugi::xml_node element = AppendElement(parent, name.c_str());
    // A failed append_child gives a null node, on which set_value returns false, so one check
    // covers both steps.
    RequireMemory(element.append_child(pugi::node_pcdata).set_value(text.c_str()));
}

std::string NodeToString(pugi::xml_node node)
{
    xml_string_writer writer;
    node.print(writer, "\t", pugi::format_indent, pugi::encoding_auto, 0);
    // The text is a member, not a local, so without the move it would be copied.
    return std::move(writer.text);
}
