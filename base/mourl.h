#pragma once

#include "base/mostring.h"

// Names an image or a resource: scheme://user@host:port/path#fragment?query. Texts without
// a scheme, or with a drive letter, are "file" paths. The fragment is written before the
// query, and parsed that way.
class MoUrl
{
public:
    // Expands path aliases and turns '\' into '/' before parsing.
    using PathResolver = MoString (*)(const MoString &text);

    MoUrl() = default;
    MoUrl(const MoString &text);
    // 8-bit text in the system ANSI code page.
    MoUrl(const char *text);

    // Parses text; false when a scheme is not followed by "//". The URL is no longer
    // empty afterwards, even when parsing failed.
    bool setUrl(const MoString &text);
    MoString toString() const;
    void clear();
    bool isEmpty() const { return m_empty; }

    MoString scheme() const { return m_scheme; }
    MoString userName() const { return m_user; }
    MoString host() const { return m_host; }
    MoString port() const { return m_port; }
    MoString path() const { return m_path; }
    MoString fragment() const { return m_fragment; }
    MoString query() const { return m_query; }

    // The resource layer installs its alias expansion here; the default only turns '\'
    // into '/'.
    static void setPathResolver(PathResolver resolver);
    static MoString resolve(const MoString &text);

private:
    void formatInto(MoString &text) const;

    bool m_empty = true;
    MoString m_scheme;
    MoString m_user;
    MoString m_host;
    MoString m_port;
    MoString m_path;
    MoString m_fragment;
    MoString m_query;
};
