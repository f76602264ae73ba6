#pragma once
// The refusal texts of gift sending, shared by every sending window.
namespace zv::gift_text {

inline constexpr char16_t kNotToSelf[] = u"对不起, 不能自己给自己赠送礼物！";
inline constexpr char16_t kNoMoney[] = u"余额不足,不能赠送礼物!";
inline constexpr char16_t kToGuest[] = u"不能向游客赠送礼物,注册用户以上才能接受礼物,请他去赶紧注册一个会员吧!";
inline constexpr char16_t kOwnGuest[] = u"对不起,您是游客,不能赠送礼物,赶紧去注册一个会员吧!";
inline constexpr char16_t kNoRecipient[] = u"没有选择赠送用户!";
inline constexpr char16_t kChooseRecipient[] = u"选择赠送人";

}  // namespace zv::gift_text
