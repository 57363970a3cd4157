// The release at shutdown: fonts back to the system, pictures and brushes
// freed, every element, record, service object and window released. Each
// step skips what is not there, so a second release, or one after a failed
// build, finds nothing to do.
#include "foundation/elementbridge/RQElement.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/persistence/RQTextMaster.h"
#include "foundation/pictures/RQBrushManager.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/skinrecords/RQTransferRecords.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/windows/Hintergrund.h"
#include "foundation/windows/QuicktipForm.h"
#include "foundation/windows/RQCursor.h"
#include "gfx/Canvas.h"
#include "skin/Introform.h"
#include "skin/RQAppMaster2.h"
#include "skin/scenes/RQFrameForm.h"
#include "skin/scenes/RQSceneWindow.h"
#include "skindb/RQDataBaseMaster.h"

namespace korvan {

namespace {

// Resets every slot from index from up to the end and keeps the vector's length, so with from 1
// and three slots, slots 1 and 2 are emptied while slot 0 and the size stay as they are. With from
// 0 the whole table is emptied.
template <class T>
void DropSlots(std::vector<std::unique_ptr<T>>& table, size_t from) {
  for (size_t i = from; i < table.size(); ++i) table[i].reset();
}

}  // namespace

void RQAppMaster2::UnloadAll() {
  // Keeps at most the first entry: a stack of four shrinks to one, and an empty stack stays empty
  // because of the min.
  m_keyStack.resize(std::min<size_t>(m_keyStack.size(), 1));
  // The fonts go back to the system before m_registeredFonts is cleared further down, since this
  // list is the only record of which files to remove.
  for (const auto& font : m_registeredFonts) m_seam->RemoveFontFile(font.item);
  if (m_interfaceObject && m_interfaceObject->BrushManager) {
    m_interfaceObject->BrushManager->UnloadAll();
  }
  // The quicktip form is released here only when m_freeQuicktipShown is set and the form exists.
  if (m_freeQuicktipShown && m_quicktipForm) {
    m_quicktipForm->UnloadAll();
    m_quicktipForm.reset();
  }
  m_fontFiles.Clear();
  m_registeredFonts.Clear();
  // Emptying these index collections needs no objects, so a release after a failed build passes
  // them even when the element tables below were never filled.
  for (IndexCollection* c :
       {&m_resizeColl, &m_pressColl, &m_animColl, &m_pushColl, &m_animationOnColl,
        &m_animationOffColl, &m_playControlColl, &m_textEditColl, &m_listBoxColl,
        &m_textListBoxColl, &m_comboBoxColl, &m_turnTableColl, &m_sceneHwndColl, &sceneBatch}) {
    c->Clear();
  }
  DropSlots(m_firstElements, 1);
  DropSlots(m_secondElements, 1);
  DropSlots(m_lastElements, 1);
  m_frameLeft.reset();
  m_frameTop.reset();
  m_frameRight.reset();
  m_frameBottom.reset();
  // DeLoadAll is called here while the source master still exists. Its UnloadAll and reset come
  // later, after the elements and records have been released.
  if (m_sourceMaster) m_sourceMaster->DeLoadAll();
  ClearShownScenes();
  m_openListColl.Clear();
  if (m_hintergrund) m_hintergrund->SetVisible(false);
  // The walk starts at 1, so slot 0 of this table is left untouched. Each present entry unloads
  // before its pointer is reset, and empty slots are only reset, which is why a second release
  // does nothing here.
  for (size_t i = 1; i < m_elements.size(); ++i) {
    if (m_elements[i]) m_elements[i]->UnloadAll();
    m_elements[i].reset();
  }
  m_moveSceneColl.Clear();
  if (m_cursor) m_cursor->UnloadAll();
  m_cursor.reset();
  if (m_dataBase) m_dataBase->UnloadAll();
  m_dataBase.reset();
  // Element records follow the same rule: slot 0 is kept, and only the entries that exist are
  // unloaded.
  for (size_t i = 1; i < m_elementRecords.size(); ++i) {
    if (m_elementRecords[i]) m_elementRecords[i]->UnloadAll();
    m_elementRecords[i].reset();
  }
  if (m_textMaster) m_textMaster->UnloadAll();
  m_textMaster.reset();
  if (m_persistenceMaster) m_persistenceMaster->UnloadAll();
  m_persistenceMaster.reset();
  if (m_sourceMaster) m_sourceMaster->UnloadAll();
  m_sourceMaster.reset();
  m_elementRecordColl.Clear();
  for (size_t i = 1; i < m_bitmapRecords.size(); ++i) {
    if (m_bitmapRecords[i]) m_bitmapRecords[i]->UnloadAll();
    m_bitmapRecords[i].reset();
  }
  for (IndexCollection* c :
       {&m_nameIndexColl, &m_matrixPlayColl, &m_fadeColl, &m_popupScrollerColl, &m_matrixColl}) {
    c->Clear();
  }
  m_bitmapRecordColl.Clear();
  DropSlots(m_activeElementLists, 0);
  for (IndexCollection* c :
       {&m_holdColl, &m_scrollerColl, &m_taktleisteColl, &m_drumMatrixColl, &m_waveGraphColl,
        &m_equalizerColl, &m_buttonIndexColl, &m_turnerColl}) {
    c->Clear();
  }
  // The sink is cleared before the scene records, the application record and the windows are
  // released.
  m_comObject.SetSink(nullptr);
  for (size_t i = 1; i < m_sceneRecords.size(); ++i) {
    if (m_sceneRecords[i]) m_sceneRecords[i]->UnloadAll();
    m_sceneRecords[i].reset();
  }
  if (m_applicationRecord) m_applicationRecord->UnloadAll();
  m_applicationRecord.reset();
  m_toolBox.reset();
  if (m_hintergrund) m_hintergrund->UnloadAll();
  m_hintergrund.reset();
  for (size_t i = 1; i < m_sceneWindows.size(); ++i) {
    if (m_sceneWindows[i]) m_sceneWindows[i]->UnloadAll();
    m_sceneWindows[i].reset();
  }
  m_sceneNameColl.Clear();
  m_shownScenes.Clear();
  m_cursor.reset();
  // Nothing of the intro outlives the engine: its window, its copy of the
  // screen and its sound.
  m_introform.reset();
  // The handle is set to 0 after the canvas is deleted, so a second release passes 0 rather than a
  // handle that was already freed.
  platform::gfx::deleteMemoryCanvas(m_introScreenDC);
  m_introScreenDC = 0;
  // The intro sound is stopped after the intro window and its canvas are gone.
  m_sound.Stop();
  // The bridge goes last: the windows above held it until their release.
  m_interfaceObject.reset();
}

}  // namespace korvan
