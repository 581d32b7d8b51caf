#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

// The hall images and the site link that the home's own read of the assets document gives; the
// home reads them and its chrome shows them.
struct HomeAssets {
    QString serviceBtnUrl;
    QString withdrawBtnUrl;
    QString topCoinUrl;
    QString topIngotUrl;
    QString websiteCopyLink;
};

// The hall's value rules, shared by the home and its chrome.
namespace home_values {
// Decimal text with "," between groups of three digits from the right.
QString formatNumber(qint64 value);
// An amount truncated toward zero; not-a-number and infinities give 0.
qint64 truncatedAmount(double amount);
// The five fields from the "data" of an assets reply: each value's text form, "" when absent
// or null. Throws nlohmann::json errors for a "data" that is not a map.
HomeAssets homeAssetsFrom(const nlohmann::json& data);
} // namespace home_values
