#include "local_picture_grants.h"

#include "web_navigation.h"
#include "web_text.h"

#include <algorithm>
#include <cctype>

namespace {

std::string LocalPrefix()
{
    return std::string(kWebOwnPrefix) + "local/";
}

std::string PagePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

bool IsPictureName(const std::string &path)
{
    static const char *const kTypes[] = {".jpg", ".jpeg", ".png", ".gif", ".bmp"};
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const std::string &ext) {
        return lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
    });
}

bool CLocalPictureGrants::Grant(const std::string &path)
{
    const std::string pagePath = PagePath(path);
    if (pagePath.empty() || pagePath.front() != '/' || !IsPictureName(pagePath))
        return false;
    m_paths.insert(pagePath);
    return true;
}

bool CLocalPictureGrants::IsGranted(const std::string &path) const
{
    return m_paths.count(path) != 0;
}

std::string LocalPictureUrl(const std::string &path)
{
    return LocalPrefix() + UrlEncode(PagePath(path));
}

std::string LocalPicturePath(const std::string &url)
{
    const std::string prefix = LocalPrefix();
    if (url.compare(0, prefix.size(), prefix) != 0)
        return {};
    std::string encoded = url.substr(prefix.size());
    // The pages escape "?" and "#" of a name; a bare one starts a query.
    if (const size_t cut = encoded.find_first_of("?#"); cut != std::string::npos)
        encoded.resize(cut);
    std::string path;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path += encoded[i];
            continue;
        }
        if (i + 2 >= encoded.size())
            return {};
        const int high = HexValue(encoded[i + 1]);
        const int low = HexValue(encoded[i + 2]);
        if (high < 0 || low < 0)
            return {};
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return {};
    return path;
}
