/*
 * Builds a UserModel from a backend JSON record and derives changed copies of it. fromJson reads
 * lenient fields through the json_read free functions and type-checked ones through a StrictReader
 * bound to the same record. All strict reads happen before the single refused check, so one bad
 * field rejects the whole record.
 */
#include "models/user_model.h"

#include "models/model_texts.h"
#include "utils/json_read.h"

std::optional<UserModel> UserModel::fromJson(const nlohmann::json& record, QString* error)
{
    json_read::StrictReader strict(record);
    UserModel m;
    // "_id" is looked up before "id".
    m.m_id = json_read::text(json_read::firstPresent(record, {"_id", "id"}));
    m.m_username = json_read::text(record, "username");
    m.m_role = json_read::text(record, "role", QString::fromUtf8(model_texts::kDefaultRole));
    m.m_points = json_read::real(record, "points", 0);
    m.m_phone = strict.text("phone");
    m.m_status = strict.text("status", QString::fromUtf8(model_texts::kDefaultStatus));
    m.m_totalDeposit = json_read::real(record, "totalDeposit", 0);
    m.m_totalWithdraw = json_read::real(record, "totalWithdraw", 0);
    m.m_totalBet = json_read::real(record, "totalBet", 0);
    m.m_totalWin = json_read::real(record, "totalWin", 0);
    m.m_isGuest = strict.flag("isGuest");
    m.m_avatar = strict.text("avatar");
    m.m_freeSpins = json_read::whole(record, "freeSpins", 0);
    m.m_freeSpinBetAmount = json_read::real(record, "freeSpinBetAmount", 0);
    m.m_freeSpinGameId = strict.optionalText("freeSpinGameId");
    m.m_freeSpinTotalWin = json_read::real(record, "freeSpinTotalWin", 0);
    m.m_boundBank = strict.text("boundBank");
    m.m_boundAccountName = strict.text("boundAccountName");
    m.m_boundAccountNumber = strict.text("boundAccountNumber");
    m.m_lastLogin = strict.date("lastLogin");
    // A record without a creation date is stamped with the time of reading, while lastLogin stays
    // empty instead.
    m.m_createdAt = strict.date("createdAt").value_or(QDateTime::currentDateTime());
    // This is checked only after every strict read, so a model built from a rejected record is
    // dropped rather than returned half read.
    if (strict.refused(error)) {
        return std::nullopt;
    }
    return m;
}

UserModel UserModel::copyWith(const Changes& changes) const
{
    // The full copy carries over the fields that Changes cannot reach, such as the id and the
    // totals.
    UserModel copy = *this;
    copy.m_avatar = changes.avatar.value_or(m_avatar);
    copy.m_boundAccountName = changes.boundAccountName.value_or(m_boundAccountName);
    copy.m_boundAccountNumber = changes.boundAccountNumber.value_or(m_boundAccountNumber);
    copy.m_boundBank = changes.boundBank.value_or(m_boundBank);
    copy.m_points = changes.points.value_or(m_points);
    return copy;
}
