#pragma once
// The avatar editor's own words: the questions and notices of its message window, and the two
// button captions that an icon alone would not make clear.
//
// Every language names the scene-making mode and the figure the same way each time (the
// tutorial pages use the same names), so a child who reads "Decorate Background" in one place
// finds the same words on the button and in the next message.
#include "core/Localized.h"

namespace bb::texts {

inline constexpr Localized kResetQuestion{{
    "Any unsaved data will be deleted.\n\nDo you want to reset?",
    "保存していないデータは消えてしまいます。\n\nリセットしますか？",
    "저장하지 않은 데이터는 삭제돼요.\n\n초기화할까요?",
    "未保存的数据将会被删除。\n\n要重置吗？",
    "未儲存的資料將會被刪除。\n\n要重設嗎？",
    "Les données non enregistrées seront effacées.\n\nVeux-tu tout réinitialiser ?",
    "Nicht gespeicherte Daten werden gelöscht.\n\nMöchtest du alles zurücksetzen?",
    "Los datos sin guardar se borrarán.\n\n¿Quieres reiniciar?",
    "Os dados não salvos serão apagados.\n\nQuer redefinir tudo?",
    "Несохранённые данные будут удалены.\n\nСбросить всё?",
    "ข้อมูลที่ยังไม่ได้บันทึกจะถูกลบ\n\nต้องการรีเซ็ตไหม",
    "Dữ liệu chưa lưu sẽ bị xóa.\n\nBạn có muốn đặt lại không?",
    "I dati non salvati verranno cancellati.\n\nVuoi ripristinare tutto?",
    "Data yang belum disimpan akan dihapus.\n\nKamu ingin mengatur ulang?",
}};

inline constexpr Localized kExitQuestion{{
    "Any unsaved data will be deleted.\n\nDo you want to exit the game?",
    "保存していないデータは消えてしまいます。\n\nゲームをやめますか？",
    "저장하지 않은 데이터는 삭제돼요.\n\n게임을 종료할까요?",
    "未保存的数据将会被删除。\n\n要退出游戏吗？",
    "未儲存的資料將會被刪除。\n\n要離開遊戲嗎？",
    "Les données non enregistrées seront effacées.\n\nVeux-tu quitter le jeu ?",
    "Nicht gespeicherte Daten werden gelöscht.\n\nMöchtest du das Spiel beenden?",
    "Los datos sin guardar se borrarán.\n\n¿Quieres salir del juego?",
    "Os dados não salvos serão apagados.\n\nQuer sair do jogo?",
    "Несохранённые данные будут удалены.\n\nВыйти из игры?",
    "ข้อมูลที่ยังไม่ได้บันทึกจะถูกลบ\n\nต้องการออกจากเกมไหม",
    "Dữ liệu chưa lưu sẽ bị xóa.\n\nBạn có muốn thoát trò chơi không?",
    "I dati non salvati verranno cancellati.\n\nVuoi uscire dal gioco?",
    "Data yang belum disimpan akan dihapus.\n\nKamu ingin keluar dari game?",
}};

inline constexpr Localized kSaveQuestion{{
    "Return to Decorate Background.\n\nDo you want to save the current Avatar?",
    "背景デコにもどります。\n\n今のアバターを保存しますか？",
    "배경 꾸미기로 돌아가요.\n\n지금 아바타를 저장할까요?",
    "即将返回装饰背景。\n\n要保存当前的角色吗？",
    "即將返回裝飾背景。\n\n要儲存目前的角色嗎？",
    "Retour à la décoration du fond.\n\nVeux-tu enregistrer l'avatar actuel ?",
    "Zurück zur Hintergrundgestaltung.\n\nMöchtest du den aktuellen Avatar speichern?",
    "Vas a volver a la decoración del fondo.\n\n¿Quieres guardar el avatar actual?",
    "Você vai voltar para a decoração do fundo.\n\nQuer salvar o avatar atual?",
    "Возвращаемся к украшению фона.\n\nСохранить текущий аватар?",
    "กำลังจะกลับไปที่ตกแต่งฉากหลัง\n\nต้องการบันทึกอวาตาร์นี้ไหม",
    "Quay lại Trang trí nền.\n\nBạn có muốn lưu nhân vật hiện tại không?",
    "Torni alla decorazione dello sfondo.\n\nVuoi salvare l'avatar attuale?",
    "Kembali ke Hias Latar.\n\nKamu ingin menyimpan avatar saat ini?",
}};

inline constexpr Localized kAvatarSaved{{
    "Avatar Saved.", "アバターを保存しました。", "아바타를 저장했어요.", "角色已保存。", "角色已儲存。",
    "Avatar enregistré.", "Avatar gespeichert.", "Avatar guardado.", "Avatar salvo.", "Аватар сохранён.",
    "บันทึกอวาตาร์แล้ว", "Đã lưu nhân vật.", "Avatar salvato.", "Avatar disimpan.",
}};

inline constexpr Localized kAvatarDeleted{{
    "Avatar Deleted.", "アバターを削除しました。", "아바타를 삭제했어요.", "角色已删除。", "角色已刪除。",
    "Avatar supprimé.", "Avatar gelöscht.", "Avatar eliminado.", "Avatar excluído.", "Аватар удалён.",
    "ลบอวาตาร์แล้ว", "Đã xóa nhân vật.", "Avatar eliminato.", "Avatar dihapus.",
}};

// Shown in place of "Avatar Saved." when the file could not be written (a full or failing
// disk): the child stays in the editor with the avatar and can try again.
inline constexpr Localized kAvatarNotSaved{{
    "The Avatar could not be saved.\n\nPlease try again.",
    "アバターを保存できませんでした。\n\nもう一度ためしてね。",
    "아바타를 저장하지 못했어요.\n\n다시 시도해 주세요.",
    "角色无法保存。\n\n请再试一次。",
    "角色無法儲存。\n\n請再試一次。",
    "L'avatar n'a pas pu être enregistré.\n\nRéessaie.",
    "Der Avatar konnte nicht gespeichert werden.\n\nVersuch es noch einmal.",
    "No se pudo guardar el avatar.\n\nInténtalo de nuevo.",
    "Não foi possível salvar o avatar.\n\nTente de novo.",
    "Не удалось сохранить аватар.\n\nПопробуй ещё раз.",
    "บันทึกอวาตาร์ไม่ได้\n\nลองอีกครั้งนะ",
    "Không thể lưu nhân vật.\n\nHãy thử lại nhé.",
    "Non è stato possibile salvare l'avatar.\n\nRiprova.",
    "Avatar tidak bisa disimpan.\n\nCoba lagi, ya.",
}};

// Button captions. The tutorial's delete page names the delete button by this same word.
inline constexpr Localized kSave{{"Save", "保存", "저장", "保存", "儲存", "Enregistrer", "Speichern", "Guardar",
                                  "Salvar", "Сохранить", "บันทึก", "Lưu", "Salva", "Simpan"}};
inline constexpr Localized kDelete{{"Delete", "削除", "삭제", "删除", "刪除", "Supprimer", "Löschen", "Eliminar",
                                    "Excluir", "Удалить", "ลบ", "Xóa", "Elimina", "Hapus"}};

} // namespace bb::texts
