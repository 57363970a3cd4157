/*
 * Four visitor templates, one per record kind, hand each field to a callable together with a text
 * label, always in one fixed sequence. Record and Visit are both template parameters, so the same
 * sequence serves a const record that is read out and a non-const one that is filled in. Moving,
 * adding or dropping a line changes the sequence for every user of these functions at once.
 */
#pragma once
// The order of the fields of each database record, as the caches store them.
// One list per record kind serves the cache writer, the cache reader and the
// text dump: `visit(name, field)` is called for every field in order, with
// std::string, std::int32_t, NameList or NameValueRows fields.
#include "foundation/skinrecords/SkinFields.h"

namespace korvan::skindb {

// The labels are what the dump prints; most repeat the member name, while the specials rows go
// under "special".
template <class Record, class Visit>
void VisitApplicationRecord(Record& r, Visit&& v) {
  v("name", r.name);
  v("TextPath", r.TextPath);
  v("Mypath", r.Mypath);
  v("quicktipFont", r.quicktipFont);
  v("quicktipfontsize", r.quicktipfontsize);
  v("QuicktipBackColor", r.QuicktipBackColor);
  v("QuicktipForeColor", r.QuicktipForeColor);
  v("RawPath", r.RawPath);
  v("PersistancePath", r.PersistancePath);
  v("Helppath", r.Helppath);
  v("BPM", r.BPM);
  v("special", r.specials);
}

// The three order lists appear as first, second and last. The window fields follow in the order
// width, top, height, left, which differs from the order the parser reads them.
template <class Record, class Visit>
void VisitSceneRecord(Record& r, Visit&& v) {
  v("name", r.name);
  v("XMLpath", r.XMLpath);
  v("RawButtonsPath", r.RawButtonsPath);
  v("RawBitmapPath", r.RawBitmapPath);
  v("state", r.state);
  v("first", r.firstElements);
  v("second", r.secondElements);
  v("last", r.lastElements);
  v("windowName", r.windowName);
  v("windowMask", r.windowMask);
  v("windowWidth", r.windowWidth);
  v("windowTop", r.windowTop);
  v("windowHeight", r.windowHeight);
  v("windowLeft", r.windowLeft);
  v("TextFile", r.TextFile);
  v("iniFile", r.iniFile);
  v("Slide", r.Slide);
  v("special", r.specials);
}

// Besides the fields the parser reads, loaded, memdc, data and pitch are also visited, so they
// pass through the same sequence.
template <class Record, class Visit>
void VisitPictureRecord(Record& r, Visit&& v) {
  v("scene", r.scene);
  v("SubTyp", r.SubTyp);
  v("name", r.name);
  v("Font", r.Font);
  v("Size", r.Size);
  v("Color", r.Color);
  v("Alignment", r.Alignment);
  v("style", r.style);
  v("orientation", r.orientation);
  v("text", r.text);
  v("left", r.left);
  v("top", r.top);
  v("width", r.width);
  v("height", r.height);
  v("Path", r.Path);
  v("loaded", r.loaded);
  v("memdc", r.memdc);
  v("data", r.data);
  v("pitch", r.pitch);
}

// Labels repeat member names as spelled, except shortcut and special for the two row tables. Those
// tables sit among the scalar fields rather than at the end.
template <class Record, class Visit>
void VisitElementRecord(Record& r, Visit&& v) {
  v("Slide", r.Slide);
  v("buttonname", r.buttonname);
  v("scene", r.scene);
  v("Buttonsubtyp", r.Buttonsubtyp);
  v("QuickTip", r.QuickTip);
  v("QuicktipWait", r.QuicktipWait);
  v("Cursor", r.Cursor);
  v("state", r.state);
  v("ResizeAlignment", r.ResizeAlignment);
  v("ResizeDirection", r.ResizeDirection);
  v("ResizeMode", r.ResizeMode);
  v("ResizePattern_P", r.ResizePattern_P);
  v("ResizePattern_A", r.ResizePattern_A);
  v("ResizePattern_PR", r.ResizePattern_PR);
  v("ResizePattern_AR", r.ResizePattern_AR);
  v("ResizePattern_SCROLLHEAD", r.ResizePattern_SCROLLHEAD);
  v("ResizePattern_SCROLLBG", r.ResizePattern_SCROLLBG);
  v("ClickMaskPath", r.ClickMaskPath);
  v("Invisible", r.Invisible);
  v("Active", r.Active);
  v("Passive", r.Passive);
  v("PassiveRollover", r.PassiveRollover);
  v("ActiveRollover", r.ActiveRollover);
  v("left", r.left);
  v("top", r.top);
  v("width", r.width);
  v("height", r.height);
  v("FunctionName", r.FunctionName);
  v("FunctionValue", r.FunctionValue);
  v("shortcut", r.shortcuts);
  v("Pointerposition", r.Pointerposition);
  v("Phases", r.Phases);
  v("Defaultphase", r.Defaultphase);
  v("min", r.min);
  v("max", r.max);
  v("Med", r.Med);
  v("Pointermin", r.Pointermin);
  v("Pointermax", r.Pointermax);
  v("PointerMed", r.PointerMed);
  v("orientation", r.orientation);
  v("PoinerWidth", r.PoinerWidth);
  v("Pointerheight", r.Pointerheight);
  v("UpperCurve", r.UpperCurve);
  v("LowerCurve", r.LowerCurve);
  v("special", r.specials);
  v("RadioGroup", r.RadioGroup);
  v("Direction", r.Direction);
  v("StartWert", r.StartWert);
  v("Persistent", r.Persistent);
  v("Behave", r.Behave);
  v("Order", r.Order);
  v("MausPos", r.MausPos);
  v("MausPosX", r.MausPosX);
  v("MausPosY", r.MausPosY);
  v("fadeStartTime", r.fadeStartTime);
  v("ScrollerCornerLT", r.ScrollerCornerLT);
  v("ScrollerCornerRB", r.ScrollerCornerRB);
  v("ScrollerBackground", r.ScrollerBackground);
  v("ScrollerHeadLT", r.ScrollerHeadLT);
  v("ScrollerHeadRB", r.ScrollerHeadRB);
  v("ScrollerHead", r.ScrollerHead);
  v("ScrollerHeadOffset", r.ScrollerHeadOffset);
  v("ScrollerHeadMinSize", r.ScrollerHeadMinSize);
  v("ChildIndex", r.ChildIndex);
}

}  // namespace korvan::skindb
