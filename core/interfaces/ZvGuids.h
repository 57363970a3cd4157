#pragma once
// The identifier constants shared by every library of the document framework:
// module classes, arrange-object and property-object types, property slots,
// parameters and module settings.
//
// The values are fixed: mix files store object types and parameter
// identifiers by value, and module libraries built elsewhere (among them the
// outside engine module) answer to these same values. Changing one word of
// one constant breaks reading mix files and finding modules. Identifiers are
// compared by value, never by address.
//
// Related constants stay together: the 3D animator's settings and object
// parameters first, then track, clip and stroke types, master-effect and
// engine parameters, sound parameters, track and pxd parameters, and last the
// arranger display module's settings. The Spare constants are reserved
// values that nothing uses.

#include <cstddef>

#include "interfaces/ZVGUID.h"

namespace quillet {

// module identifier of the 3D animator display module (its GetDLLGUID)
inline constexpr ZVGUID GUID_3DAnimatorModule{0x0e7f0e5d, 0xea144b55, 0xafe7d6bd, 0x8a0e57f0};
// "Bitmap Resource Datei" (resource file path)
inline constexpr ZVGUID GUID_BitmapResourceFile{0x2099471e, 0xd8034c4c, 0x93752810, 0x5477df27};
// "Pfad für Objekte" (folder of 3D objects)
inline constexpr ZVGUID GUID_ObjectPath{0x1a0d5552, 0xc57a4780, 0x952fe01d, 0x6b701117};
// "Ambient Rot": red part of the ambient light colour (SetAmbientColors)
inline constexpr ZVGUID GUID_AmbientRed{0x0cb478ee, 0xac6d44b4, 0xa02b95f7, 0xb46add57};
// "Ambient Grün": green part of the ambient light colour (SetAmbientColors)
inline constexpr ZVGUID GUID_AmbientGreen{0x48bd142b, 0x897042cd, 0xb8208ae5, 0x987da607};
// "Ambient Blau": blue part of the ambient light colour (SetAmbientColors)
inline constexpr ZVGUID GUID_AmbientBlue{0x0a2e7c6c, 0x714b410f, 0x9db50298, 0x1cc56ff3};
// "Diffuse Rot": red part of the diffuse light colour (SetDiffuseColors)
inline constexpr ZVGUID GUID_DiffuseRed{0xecdc0398, 0x08f94502, 0x855e9e35, 0x0976f866};
// "Diffuse Grün": green part of the diffuse light colour (SetDiffuseColors)
inline constexpr ZVGUID GUID_DiffuseGreen{0x2b97390f, 0xb78f4c34, 0xae813ed9, 0xb3471749};
// "Diffuse Blau": blue part of the diffuse light colour (SetDiffuseColors)
inline constexpr ZVGUID GUID_DiffuseBlue{0x7d8a3afe, 0xffca46b9, 0x8f76585a, 0x0ba9f26a};
// parameter "Mute" of a 3D animator track fed with audio
inline constexpr ZVGUID GUID_FeedMute{0x53883e98, 0xa6ea4f1b, 0x824a9045, 0x1d7a43a1};
// parameter "Funktion" (motion function) of 3D scene objects (mesh, fluids, skywall, particle
// object)
inline constexpr ZVGUID GUID_AnimFunction{0xd126a072, 0x11a64dfd, 0xbff32309, 0xa04fd78a};
// texture parameter "Textur vorne" of the sky box; the sky wall registers it as "Bild"
inline constexpr ZVGUID GUID_TextureFront{0xea03f8ff, 0x9ed94f6a, 0x80bdeb9e, 0x804e5014};
// texture parameter "Textur links" of the sky box
inline constexpr ZVGUID GUID_TextureLeft{0x7e67c4c8, 0xdd6845e2, 0x805c08b8, 0x54098070};
// texture parameter "Textur hinten" of the sky box
inline constexpr ZVGUID GUID_TextureBack{0xfba5bc19, 0x8ac2497c, 0xb8c98705, 0x44fe6661};
// texture parameter "Textur rechts" of the sky box
inline constexpr ZVGUID GUID_TextureRight{0xdcad6069, 0x81454af5, 0xa2e896ce, 0x07b5f956};
// texture parameter "Textur oben" of the sky box
inline constexpr ZVGUID GUID_TextureTop{0xff2eef47, 0x945d4d60, 0xb4164a08, 0x822cf442};
// texture parameter "Textur unten" of the sky box
inline constexpr ZVGUID GUID_TextureBottom{0x711d4d47, 0x491542da, 0x98d3728a, 0x5494f949};
inline constexpr ZVGUID GUID_Spare01{0xa7e87be2, 0x2e2446b5, 0xa952abaa, 0xd5efdce2};
inline constexpr ZVGUID GUID_Spare02{0xd4e77375, 0x58224517, 0xaebdefde, 0x9ce0648e};
inline constexpr ZVGUID GUID_Spare03{0x7445f6bf, 0x95724fcb, 0x937a586b, 0x579ce67b};
// parameter "Alpha" of the sky wall
inline constexpr ZVGUID GUID_AnimAlpha{0x5f568abd, 0xd7624554, 0x86c400c3, 0xc85b5ddc};
// parameter "Skalierung" of the 3D mesh object
inline constexpr ZVGUID GUID_AnimScale{0x1dfbbd0a, 0xe8bc4c43, 0xb852df84, 0xa7c2acd2};
// parameter "Dateiname" (mesh file) of the 3D mesh object
inline constexpr ZVGUID GUID_AnimFileName{0x349aef1b, 0x581046bb, 0xa8a0113c, 0xd90d3eb5};
// 3D animator object track ("Object Track")
inline constexpr ZVGUID GUID_AnimObjTrack{0x1015992a, 0x40e740bb, 0x84c5c566, 0xbde7c704};
// 3D animator background track ("Hintergrund Track")
inline constexpr ZVGUID GUID_AnimBackTrack{0x4eadf34e, 0x2ed243c1, 0x83f15617, 0xb9a85011};
// parameter "Stereo" of a 3D animator track fed with audio
inline constexpr ZVGUID GUID_FeedStereo{0x10a1ec4c, 0xdef84618, 0x8e67d89d, 0x5960d0d2};
// parameter "Ringbuffer" of a 3D animator track fed with audio
inline constexpr ZVGUID GUID_FeedRingBuffer{0xf33ecbaa, 0xdbf64e53, 0x9ca1af4c, 0x79591a72};
// parameter "Bufferlen" of a 3D animator track fed with audio
inline constexpr ZVGUID GUID_FeedBufferLength{0x2a79e10b, 0xb95e4559, 0x93b87bfa, 0x6624b264};
// parameter "Bufferadress" of a 3D animator track fed with audio
inline constexpr ZVGUID GUID_FeedBufferAddress{0x2088f41f, 0x6e8e4457, 0xb3d53535, 0x9ea17278};
// 3D track fed with audio: "Skalierung" (SetTrackScale)
inline constexpr ZVGUID GUID_TrackScale3D{0x0268395b, 0x806644ae, 0x84d9117f, 0x65d6f82e};
// "Farbtiefe"
inline constexpr ZVGUID GUID_ColourDepth{0x9c39750c, 0xcefc48b5, 0xac79b6b7, 0xa2d238b5};
// "z-Buffertiefe"
inline constexpr ZVGUID GUID_ZBufferDepth{0xb8b8e43b, 0x3a064c83, 0xaa8d731c, 0x107e395f};
// "16-bit Texturen"
inline constexpr ZVGUID GUID_Textures16Bit{0x425f52e4, 0xa2744f3b, 0x99093ae7, 0x6daef517};
// "Antialias"
inline constexpr ZVGUID GUID_Antialias{0xff517eb7, 0x58cb462b, 0xadb004a8, 0x82e34b10};
// "FPS anzeigen"
inline constexpr ZVGUID GUID_ShowFps{0x4c7d955b, 0x9d214838, 0x8afd4af0, 0x4ac4a517};
// "Scenebox anzeigen"
inline constexpr ZVGUID GUID_ShowSceneBox{0x0f134291, 0x170f4c8e, 0x8b3f0953, 0x7892d520};
// "Smoothshading"
inline constexpr ZVGUID GUID_SmoothShading{0x5c784078, 0xa5534ed7, 0xb3edc7a2, 0xecc0c15c};
// "Dithering"
inline constexpr ZVGUID GUID_Dithering{0x89873b78, 0x23534ca5, 0xb66751e0, 0x22e5110d};
// "Perspective Correction"
inline constexpr ZVGUID GUID_PerspectiveCorrection{0x7478f43d, 0xcffe4018, 0xabb23351, 0xaaa93cb5};
inline constexpr ZVGUID GUID_Spare04{0x27e884cd, 0x56bb4cae, 0xb9e36ff7, 0xcf4d81a7};
// "Pixels": address of a frame buffer the view renders into (start-up and live 3D export)
inline constexpr ZVGUID GUID_Pixels{0x5bd5a295, 0xd93c420c, 0x9786163b, 0xa5b21e84};
// type that the 3D animator's scene-object base reports
inline constexpr ZVGUID GUID_AnimSceneObject{0x213b89dd, 0x3b1e4b89, 0xb6552a39, 0x2daea56d};
// picture parameter "Sprite" of every 3D scene object
inline constexpr ZVGUID GUID_SpriteTexture{0x0cc888e1, 0xbc6947f7, 0xac181379, 0xc9b83a44};
// parameter "Licht an" of every 3D scene object
inline constexpr ZVGUID GUID_LightOn{0x40e62a01, 0x2b354340, 0xbc667c9b, 0xe4b463c6};
// switch parameter "Sprite" of every 3D scene object
inline constexpr ZVGUID GUID_SpriteOn{0xac8eb982, 0x4e3645f8, 0x8433b6d6, 0xff67fe57};
// parameter "Spritegröße" of every 3D scene object
inline constexpr ZVGUID GUID_SpriteSize{0x793f7c37, 0xf1894540, 0x80765893, 0x8892c8e9};
// parameter "Lichtfunktion" of every 3D scene object
inline constexpr ZVGUID GUID_LightFunction{0x6356f30f, 0x101f4cf8, 0xbf754fcb, 0x49419f4f};
// parameter "Kamerafunktion" of every 3D scene object
inline constexpr ZVGUID GUID_CameraFunction{0x899e20ec, 0xfa3740ff, 0xaf75788c, 0x142e555c};
inline constexpr ZVGUID GUID_Spare05{0x6b714aba, 0x925643e6, 0xb943837e, 0xa1209218};
// 3D sky wall object ("Skywall")
inline constexpr ZVGUID GUID_SkywallClip{0x4446e4cf, 0xc81e4d44, 0x8de580dc, 0x139cf025};
// parameter "Schichten" of the sky wall
inline constexpr ZVGUID GUID_AnimLayers{0xb6e17999, 0x2c2243c7, 0x8d213262, 0xa4d262b2};
// 3D sky box object ("Skybox")
inline constexpr ZVGUID GUID_SkyboxClip{0x25959f86, 0xcbe64caf, 0xb758d54a, 0x686d7ab6};
// 3D stars object ("Sterne")
inline constexpr ZVGUID GUID_StarsClip{0xc694d655, 0xeea14dba, 0x8663cdc4, 0x1287a2ee};
// parameter "Größe" of the 3D particle object
inline constexpr ZVGUID GUID_AnimSize{0x6dadf728, 0x25dc407f, 0xb133f7a6, 0x8a226c30};
// 3D L-system object ("LSystem")
inline constexpr ZVGUID GUID_LSystemClip{0x6f43b461, 0x8426449f, 0xab8cb71d, 0xa013e0c4};
// parameter "Depth" of the 3D L-system object
inline constexpr ZVGUID GUID_AnimDepth{0x5c57ab76, 0x160c4abe, 0xbfa4f82f, 0xe94e0ccf};
// 3D fluid-surface object ("Fluids")
inline constexpr ZVGUID GUID_FluidsClip{0x1174dfbd, 0xe61a4016, 0xadc8a5d5, 0x86f401b0};
// 3D tunnel object ("Tunnel")
inline constexpr ZVGUID GUID_TunnelClip{0x91e0324a, 0xda4c4387, 0xb7b994b7, 0x8c8de687};
// 3D mesh object ("3DS")
inline constexpr ZVGUID GUID_3DSClip{0xe25b7843, 0x338d47a7, 0x8d112f73, 0xd917cd27};
// parameter "Face culling" of the 3D mesh object
inline constexpr ZVGUID GUID_FaceCulling{0x663fbd2f, 0xbf8341df, 0xa484d9b2, 0xf7fdd49f};
// parameter "Two side lighting" of the 3D mesh object
inline constexpr ZVGUID GUID_TwoSideLighting{0xc56877eb, 0x62594cd9, 0xb6dbd1b4, 0xadb56c25};
// parameter "Geschwindigkeit" of the 3D mesh object
inline constexpr ZVGUID GUID_AnimSpeed{0x95f1dd42, 0xfaaf434c, 0x98c7fc23, 0x6a7305c4};
// 3D animator texture object ("Textur")
inline constexpr ZVGUID GUID_Texture{0x92391053, 0x0bcd4b67, 0x96db19bc, 0x611ffaff};
// texture parameter "Kacheln"
inline constexpr ZVGUID GUID_TextureTiling{0xd40e89ce, 0xa28c41c3, 0x886756d2, 0xa069dca9};
// texture parameter "Clamp"
inline constexpr ZVGUID GUID_TextureClamp{0xd6f6c77c, 0x763e4336, 0xa91c5995, 0x1091dc5f};
// texture parameter "Filter"
inline constexpr ZVGUID GUID_TextureFilter{0xf3f86253, 0xc3e04c4e, 0xbde3b8ec, 0x2d40dcfe};
// module identifier of the outside engine module Audio; Vandrel sound objects report it as their
// owning module
inline constexpr ZVGUID GUID_AudioEngineModule{0xbcba8146, 0xc32c468e, 0x888c9410, 0x7190f638};
inline constexpr ZVGUID GUID_Spare07{0xd8947ef6, 0x319c4efb, 0xaa8b8a85, 0xa31de49b};
// player: target file of the next export
inline constexpr ZVGUID GUID_EngineExportFile{0xa436faf8, 0x4b134599, 0x8ee49b32, 0x9033e29a};
// module: offline play position, read back through the set call
inline constexpr ZVGUID GUID_EngineOfflinePos{0x8e59a4ba, 0xf7704305, 0xac0d69e2, 0xbedd0df1};
// "Id used for the type of path"
inline constexpr ZVGUID GUID_PxdPathType{0xfa1235e9, 0xc2d34669, 0x84e19bb2, 0x9b77de84};
// "Constant part of path"
inline constexpr ZVGUID GUID_PxdPathConstant{0x44a83cbe, 0x62f141c1, 0x9f120e82, 0x7c8d7daf};
// "Non Constant part of path"
inline constexpr ZVGUID GUID_PxdPathVariable{0x314953f3, 0x5ec24d29, 0x9816d988, 0xcc6f87f1};
// module: metronome wave path
inline constexpr ZVGUID GUID_EngineMetronomeWave{0xc8d3f047, 0x03404f50, 0x8e3bc9c7, 0x1efe4282};
// module: metronome on/off
inline constexpr ZVGUID GUID_EngineMetronomeOn{0xbcb8f5be, 0xae554365, 0xa3eae2c5, 0xb7277604};
inline constexpr ZVGUID GUID_Spare08{0x54a6236e, 0x82e5401d, 0x8523b54f, 0xca02c081};
inline constexpr ZVGUID GUID_Spare09{0x9cc79311, 0x254c4308, 0xad45f1fe, 0xb5ef16a5};
inline constexpr ZVGUID GUID_Spare10{0x3829a8df, 0x236f46a3, 0x97a94abc, 0x2e55a025};
inline constexpr ZVGUID GUID_Spare11{0xca5dde07, 0x2f074a8c, 0x98b9117e, 0x2199898c};
inline constexpr ZVGUID GUID_Spare12{0x451f6e04, 0x6cce4c00, 0x81e545f2, 0x1bfc8d5a};
inline constexpr ZVGUID GUID_Spare13{0x526e6a99, 0x711b4343, 0x9b633381, 0xf8e115fd};
inline constexpr ZVGUID GUID_Spare14{0x8478dcf3, 0xe7ae4d17, 0xa36440cd, 0x89c885ff};
inline constexpr ZVGUID GUID_Spare15{0xb92fba80, 0xdfd24aec, 0x8af63f51, 0xc99c9d80};
inline constexpr ZVGUID GUID_Spare16{0x03af5043, 0xb88a4581, 0xa6fc5495, 0x240547a9};
inline constexpr ZVGUID GUID_Spare17{0x44ede50e, 0x9ffa4f08, 0xa724b7d6, 0xa96c908d};
// audio track
inline constexpr ZVGUID GUID_AudioTrack{0xada0c24a, 0xe06e48dd, 0xb868d401, 0xde260045};
// Bass generator track
inline constexpr ZVGUID GUID_BassTrack{0x9baaf7c3, 0x8cba421e, 0xb5a86b0c, 0x911f867d};
// Chord generator track
inline constexpr ZVGUID GUID_ChordTrack{0xb731998f, 0x6c4b4890, 0xb1d42a53, 0xf01d189a};
// Hyper generator track
inline constexpr ZVGUID GUID_HyperTrack{0x76ff8522, 0x68af4301, 0xa9889c0c, 0xda06face};
// Drum (groove generator) track
inline constexpr ZVGUID GUID_DrumTrack{0x23189c38, 0x956f4fa0, 0xa3ee0e8e, 0xc3d24f3f};
// audio clip
inline constexpr ZVGUID GUID_AudioClip{0xe8c53d9c, 0x6836413f, 0xb423dea7, 0x41531c07};
inline constexpr ZVGUID GUID_BassClip{0x75c09ef4, 0xa85c4675, 0xaa86341d, 0x07229967};  // Bass clip
// Chord clip
inline constexpr ZVGUID GUID_ChordClip{0x4c25e444, 0x7f084fe1, 0xba0db75f, 0xfeb60795};
// Hyper clip; parent type of Hyper strokes
inline constexpr ZVGUID GUID_HyperClip{0x88c69c68, 0x36204b09, 0x9bdcb1d7, 0x740fa41a};
inline constexpr ZVGUID GUID_DrumClip{0xe6771966, 0x1b9c4661, 0xbd6092bd, 0x010f780b};  // Drum clip
// clip volume
inline constexpr ZVGUID GUID_ClipVolume{0x9599c017, 0x69af48dc, 0xa838ea82, 0xd0dbeac9};
// chord generator stroke
inline constexpr ZVGUID GUID_ChordStroke{0xfb039eff, 0xa3df4935, 0xb2215429, 0xa664506b};
// Bass generator stroke
inline constexpr ZVGUID GUID_BassStroke{0xdf74e829, 0xd0f94c1b, 0xb25b9ffa, 0xe6a6cdab};
// Hyper stroke sound object (parameters GUID_HyperStrokePitch, GUID_HyperStrokeAccent,
// GUID_HyperStrokeSlide)
inline constexpr ZVGUID GUID_HyperStroke{0x5fe90c26, 0xdccb4f5e, 0xb851456e, 0x7fd4554c};
// property-object type of a WAV sample (the sample player)
inline constexpr ZVGUID GUID_SampleWave{0x250c08c3, 0xc6ce4afb, 0xbe7d52c2, 0x85aee8c7};
// groove generator stroke
inline constexpr ZVGUID GUID_DrumStroke{0xd798a858, 0x6ee34407, 0x85066efb, 0x8c784539};
inline constexpr ZVGUID GUID_Spare18{0x14f0e770, 0x0a54481d, 0xa07719a5, 0x502c432f};
inline constexpr ZVGUID GUID_Spare19{0x22e81d6d, 0x9dfa4bfe, 0x9718a5b9, 0x9452cc64};
// master volume, 0..1
inline constexpr ZVGUID GUID_MasterVolume{0x6c56ec7c, 0x291a48ba, 0x8d9a7e01, 0x523ce777};
inline constexpr ZVGUID GUID_Spare20{0x13dfd73b, 0x8bfe4210, 0x8e80fc43, 0x31cc5f51};
// player: master beat rate (beats per second, then beats per minute: two doubles)
inline constexpr ZVGUID GUID_EngineBeatRate{0x8cd87e8b, 0x6a604be3, 0xb4b4963a, 0x0fa49814};
// player: playback type
inline constexpr ZVGUID GUID_EnginePlaybackType{0xf064669e, 0x61754e6a, 0x8e7d9d5d, 0x7daf22aa};
// player: count-in wave path
inline constexpr ZVGUID GUID_EngineCountInWave{0x2c8bb297, 0x44734764, 0x841a5531, 0x2c85fd0c};
// player: count-in position in beats, read back through the set call
inline constexpr ZVGUID GUID_EngineCountInPos{0xc814026a, 0xef354ac1, 0xacc8570c, 0x68463dda};
// master echo on/off
inline constexpr ZVGUID GUID_MasterEchoOn{0xe88d0ffb, 0x869d4a3e, 0xada7c71a, 0x2aeac2cb};
// master echo volume
inline constexpr ZVGUID GUID_MasterEchoVolume{0x83ef3b46, 0x199b4c9d, 0x803c48e2, 0xa5592203};
// master echo type
inline constexpr ZVGUID GUID_MasterEchoType{0xaa6ed1d3, 0x7d764495, 0x85706af6, 0x88f49f08};
// master chorus on/off
inline constexpr ZVGUID GUID_MasterChorusOn{0x22d958ed, 0xe065444c, 0x8df7ae51, 0x4437c3f2};
// master chorus volume (also set as chorus drive)
inline constexpr ZVGUID GUID_MasterChorusVolume{0x7816304a, 0xaaab4c91, 0x8763cc1a, 0x27f2ac7d};
// master reverb on/off
inline constexpr ZVGUID GUID_MasterReverbOn{0xb1facaf8, 0xc0794b7c, 0x88074982, 0x607bf350};
// master reverb volume
inline constexpr ZVGUID GUID_MasterReverbVolume{0x81162cde, 0xaff54f09, 0xace78cad, 0xd2d94537};
// stereo widening amount
inline constexpr ZVGUID GUID_StereoWideAmount{0x2b43187b, 0x91564b44, 0x857a6ec3, 0xb34e644d};
// stereo widening on/off
inline constexpr ZVGUID GUID_StereoWideOn{0x6378426b, 0x17ed4e6c, 0x80f69531, 0xb0fd6569};
// compressor drive
inline constexpr ZVGUID GUID_CompressorDrive{0x2521f882, 0xde7d44f3, 0xb3a5d4d4, 0x2986200e};
// compressor gain
inline constexpr ZVGUID GUID_CompressorGain{0x196e8ab0, 0x7694497a, 0xaad7773c, 0x92009f38};
// compressor on/off
inline constexpr ZVGUID GUID_CompressorOn{0x725127e7, 0x7a3b4114, 0xad274956, 0xed5105d2};
// address of the engine's master equaliser coefficient block, obtained through the set call
inline constexpr ZVGUID GUID_MasterEqAddress{0xd501e2f5, 0x0f724cb5, 0xa945279d, 0x7a63d112};
// address of two 32-bit master output levels (left, right) that the engine writes
inline constexpr ZVGUID GUID_MasterLevelAddress{0xafe54c31, 0x17ab402b, 0xbff01ca1, 0x5ee62ebe};
inline constexpr ZVGUID GUID_Spare21{0x8e035f14, 0x6a6c49db, 0x89ba4840, 0xa2dda909};
// master reverb pre-delay
inline constexpr ZVGUID GUID_MasterReverbPredelay{0x2baad998, 0xdc894e9c, 0xabfbc1db, 0xafad4130};
// master reverb time
inline constexpr ZVGUID GUID_MasterReverbTime{0xac21517a, 0x56014cf8, 0xaa3d2ccc, 0x049d8c3a};
// master reverb type
inline constexpr ZVGUID GUID_MasterReverbType{0xe68c6a52, 0x80b14053, 0xa98961f0, 0x513703d0};
// master echo time
inline constexpr ZVGUID GUID_MasterEchoTime{0xc4ee778f, 0xfbe14b59, 0x95a428c9, 0xb2de417a};
// master echo feedback
inline constexpr ZVGUID GUID_MasterEchoFeedback{0x3af899d8, 0x75d34730, 0x8700ebe3, 0xbf22eb6b};
// master chorus speed
inline constexpr ZVGUID GUID_MasterChorusSpeed{0x5e7c3f24, 0xb67c4986, 0x8ec37daa, 0x29b8a0b7};
inline constexpr ZVGUID GUID_Spare22{0x8f3161a8, 0x3046405e, 0x95d844dc, 0x8fe9c017};
// "Hyper Stroke Pitch"
inline constexpr ZVGUID GUID_HyperStrokePitch{0xb80b58fc, 0xc38242ff, 0x85893e9f, 0x8820611a};
// "Hyper Stroke Accent"
inline constexpr ZVGUID GUID_HyperStrokeAccent{0x7a10729c, 0xcf4b429b, 0x9b0e140d, 0x21e521c5};
// "Hyper Stroke Slide"
inline constexpr ZVGUID GUID_HyperStrokeSlide{0x72bda45c, 0xa1404785, 0x863b020c, 0x1298d70b};
// "Pad pitch"
inline constexpr ZVGUID GUID_PadPitch{0x3516a62f, 0xbc5d462d, 0xbb1a6985, 0xfd7d6da3};
// "Crap" (pxd sample source; first entry, read by nothing)
inline constexpr ZVGUID GUID_PxdCrap{0x35193fee, 0xae1843a0, 0x930bca3e, 0x2539be7a};
// groove pad object: pad number
inline constexpr ZVGUID GUID_DrumPadIndex{0x37dd3c4d, 0xf9c74ecb, 0xa891212c, 0x385fcc5d};
// "Pad volume"
inline constexpr ZVGUID GUID_PadVolume{0xc01fb382, 0xe5664f4e, 0xa5761018, 0x34532c25};
// "Pad panorama"
inline constexpr ZVGUID GUID_PadPanorama{0x9cd213ed, 0x7cfc44df, 0xa91f0f01, 0x1624bc32};
// groove pad object: reverse playback
inline constexpr ZVGUID GUID_PadReverse{0xfef9d64e, 0xb39d4883, 0xbbe8ab6b, 0x7ab20d98};
// "Use FX on pad"
inline constexpr ZVGUID GUID_PadUseFX{0x789f2d67, 0xea9a4b70, 0xb9e5fb86, 0x499fd9d4};
// track "TrackPanorama"
inline constexpr ZVGUID GUID_TrackPanorama{0xca90d805, 0x6e794680, 0xacb4a62a, 0x970da53f};
// top-level object: its position in the document (set by the mix loader and when tracks are
// created)
inline constexpr ZVGUID GUID_TopLevelIndex{0xfb3f2cea, 0xe3614d95, 0x8b96b953, 0x6215e6f8};
// track "TrackReverb"
inline constexpr ZVGUID GUID_TrackReverb{0xe168d594, 0x6c924d29, 0x91fcb5cc, 0xf5a087cb};
// track "TrackEcho"
inline constexpr ZVGUID GUID_TrackEcho{0xe0cdfa82, 0x21624418, 0xbc03795c, 0x38539c44};
// track "TrackChorus"
inline constexpr ZVGUID GUID_TrackChorus{0xcf880e74, 0xaec64378, 0x956eb922, 0x024df292};
// track "TrackVolume"
inline constexpr ZVGUID GUID_TrackVolume{0xcca82448, 0x3ddd4acd, 0xae4b9807, 0x563a1508};
// track "TrackActualMute"
inline constexpr ZVGUID GUID_TrackActualMute{0xcbb9f00c, 0xb1a74ae0, 0x99bc4511, 0x741fabbf};
// track object of a step-matrix generator: number of matrix rows
inline constexpr ZVGUID GUID_MatrixRowCount{0x9c47d668, 0x730c46c7, 0x87f8eea7, 0x1f765823};
// track object of a step-matrix generator: number of steps per row
inline constexpr ZVGUID GUID_MatrixStepCount{0x3a6dbaad, 0xef504ee8, 0xaeef3800, 0x3cc3ba2f};
// track "TrackVU"
inline constexpr ZVGUID GUID_TrackVU{0xea43ec87, 0x9cb44039, 0x9041adb8, 0xc7a98d0b};
inline constexpr ZVGUID GUID_Spare23{0xedb9bf55, 0x34634355, 0x9b0f7017, 0x23547aa5};
inline constexpr ZVGUID GUID_Spare24{0x895b52ad, 0xf5134262, 0x99eb5171, 0x8a45cce0};
inline constexpr ZVGUID GUID_Spare25{0x094a2a3f, 0xb0d54f59, 0xad46caac, 0x74077084};
inline constexpr ZVGUID GUID_Spare26{0x6213e2bb, 0xaabd4f97, 0xb31c8c29, 0x2ca5483d};
// property-object type of a pxd sample; CreatePropertyObj with a pxd path
inline constexpr ZVGUID GUID_PxdSample{0x8f51a1c7, 0xeb1641dd, 0x8061000e, 0xb0052b57};
// property slot of a clip, described "Wave played by clip"; accepts GUID_SampleWave and
// GUID_PxdSample objects
inline constexpr ZVGUID GUID_WaveClipSlot{0xcbdc251b, 0x74b04220, 0x9a8dfed7, 0x7917bce5};
// "Left Offset in file"
inline constexpr ZVGUID GUID_PxdLeftOffset{0x934ac329, 0xc3980904, 0x9bba6451, 0x5b12d5c1};
// "Right Offset in file"
inline constexpr ZVGUID GUID_PxdRightOffset{0x1731356a, 0x5232406f, 0x8eb80dca, 0x7a855d43};
// "Size of left channel"
inline constexpr ZVGUID GUID_PxdLeftSize{0x6f34260d, 0xb78f4ea6, 0x8657ca03, 0x7bbcca76};
// "Size of right channel"
inline constexpr ZVGUID GUID_PxdRightSize{0x70d8fe92, 0xc88048f5, 0x9c2debaf, 0x157715a4};
// "Bar length of final data"
inline constexpr ZVGUID GUID_PxdBarLength{0xe7f8e1e9, 0xe25c4781, 0x8418c0d7, 0x372c50d3};
// "The name of the pxd file"
inline constexpr ZVGUID GUID_PxdFileName{0x8d1e376d, 0x246f4432, 0x8b453994, 0xb943e2dc};
// "Load pxd when this param is set"
inline constexpr ZVGUID GUID_PxdLoad{0x76f26363, 0x54fd4b18, 0x817ec6e1, 0x3b41d9b6};
// "ResetMixer"
inline constexpr ZVGUID GUID_ResetMixer{0x37110d2a, 0xc35c441a, 0xb6921cb6, 0x8d0644ba};
// track "TrackSoloButtonState"
inline constexpr ZVGUID GUID_TrackSoloButtonState{0x07c1ecb2, 0x0db8460b, 0x839dba0d, 0x7a2e4de2};
// "TrackArrangement"
inline constexpr ZVGUID GUID_TrackArrangement{0x4f1c947b, 0xb67b4c9d, 0x85ca309f, 0x9f05b2e4};
// "ScrollDepOnCurrentMouse"
inline constexpr ZVGUID GUID_ScrollDepOnCurrentMouse{0xf82c7700, 0x65754b9e, 0xbdf2448b,
                                                     0xa24f8ca5};
// "ShowScene"
inline constexpr ZVGUID GUID_ShowScene{0x9ff0a3b3, 0xaaa34e08, 0xac14cbf9, 0xed3ab3c1};
// track "TrackMuteButtonState"
inline constexpr ZVGUID GUID_TrackMuteButtonState{0xfdabfb27, 0xf4174cda, 0xb7ba9f09, 0x6c993347};
// "ShowFirstTrackOfType"
inline constexpr ZVGUID GUID_ShowFirstTrackOfType{0x79bce0d3, 0x8d794661, 0x8da7d8da, 0xbf69c1ce};
// module identifier of the arranger display module (its GetDLLGUID); created twice (main
// arranger, archive view)
inline constexpr ZVGUID GUID_ArrangerDisplayModule{0x9e2c2791, 0x22634fcd, 0x8f1bd7cf, 0x3d5e0d15};
// kind an arranger display object reports while selected; first argument of the document
// controller's operations from the main view; passed by the clip clipboard routines
inline constexpr ZVGUID GUID_Selection{0x2859da63, 0x23874170, 0x8a1c31ea, 0xdabb1790};
// kind an arranger display object reports while not selected
inline constexpr ZVGUID GUID_NotSelected{0xdc7c7eb8, 0x31ea40a0, 0x917e626f, 0x7f5fa2ed};
// "MouseInWindow"
inline constexpr ZVGUID GUID_MouseInWindow{0x883b8709, 0x1c274424, 0xb2c56420, 0x27427520};
// "ArrangerDropRequest"
inline constexpr ZVGUID GUID_ArrangerDropRequest{0x8ba19896, 0xb60141a9, 0xb59feb8f, 0x87a57736};
// "ArrangerConstantsFile"
inline constexpr ZVGUID GUID_ArrangerConstantsFile{0x5d65e8b3, 0x246e41f4, 0xa8d053f6, 0xcacbd8fc};
// "ClipRawDataFileName"
inline constexpr ZVGUID GUID_ClipRawDataFileName{0xd7ac4a56, 0x71a14526, 0xa21326a6, 0x1a37c7da};
// "CDocCommandInterpreterAdresse" (address of the document controller)
inline constexpr ZVGUID GUID_CDocCommandInterpreterAdresse{0xe1262fe8, 0x08b34591, 0xa6dc6f6a,
                                                           0xd8823bbd};
// "BackgroundBmp"
inline constexpr ZVGUID GUID_BackgroundBmp{0xd6d411e6, 0xcebf4445, 0xb2a725b8, 0x066ced72};
// "BackgroundAnimStyle"
inline constexpr ZVGUID GUID_BackgroundAnimStyle{0xd86198fd, 0x79d344f0, 0xaf30eb74, 0xf2628911};
// "BackgroundRepeatsX_double"
inline constexpr ZVGUID GUID_BackgroundRepeatsX_double{0xc99b766d, 0x9d0c4a43, 0x96b7f84b,
                                                       0x6a5e37e4};
// "BackgroundRepeatsY_double"
inline constexpr ZVGUID GUID_BackgroundRepeatsY_double{0x7af5a56f, 0x94a24709, 0x967bc570,
                                                       0x1e47bcd7};
// "BeforeDelete"
inline constexpr ZVGUID GUID_BeforeDelete{0x5ef22545, 0x22514a75, 0xa0345bc6, 0xed3c724f};
// "NumberOfBackgroundLayers"
inline constexpr ZVGUID GUID_NumberOfBackgroundLayers{0xc64391ea, 0xaeb54b40, 0x9c22572f,
                                                      0x3bed811b};
// written by the arranger display objects; skipped by the facade's parameter-changed handler
inline constexpr ZVGUID GUID_ArrangerObjectState{0x4f039d49, 0x338e4efa, 0x82fd3ed9, 0x6e1e5107};
// "SoftScrollMode"
inline constexpr ZVGUID GUID_SoftScrollMode{0x6f5ab93e, 0xd0fa46b4, 0xab25dc6b, 0x9fd4a3f0};
// "MainSceneJustShowAudio"
inline constexpr ZVGUID GUID_MainSceneJustShowAudio{0x2099b981, 0xa99d4da9, 0xa91745c7, 0xabd8be85};
// "RefreshTextures"
inline constexpr ZVGUID GUID_RefreshTextures{0x35139c67, 0x16764b7d, 0xb66556f4, 0xba32dfde};
// "OnMouseDownLeftAdresse" (callback address)
inline constexpr ZVGUID GUID_OnMouseDownLeftAdresse{0xb98d7a8d, 0x5b7d4e46, 0xa2ab8ac4, 0x532b26c0};
// "MarkFollowingObjects"
inline constexpr ZVGUID GUID_MarkFollowingObjects{0x3b836799, 0x68504cae, 0xac5dc1a1, 0x22f8102b};
// "OnMouseDownRghtAdresse" (callback address)
inline constexpr ZVGUID GUID_OnMouseDownRghtAdresse{0xe919de01, 0x4d154d9c, 0xad1b19d3, 0x0622d4fb};
// "SelectAll" (also given to the 3D animator)
inline constexpr ZVGUID GUID_SelectAll{0x5b04c506, 0x3eca4e96, 0xadb94f68, 0xe656ab46};
// "SelectionWasKilled"
inline constexpr ZVGUID GUID_SelectionWasKilled{0x46325696, 0x4c434f2e, 0x8eefe80b, 0xf2a27ac5};
// "LogFileName"
inline constexpr ZVGUID GUID_LogFileName{0xb208c556, 0x9788437b, 0x83f7accd, 0x7cd2f0d7};
// "ArrangerCenterPlayline"
inline constexpr ZVGUID GUID_ArrangerCenterPlayline{0xbc5baf8f, 0x42bd4f63, 0x95ed2b7e, 0xfdb8dcb7};
// "NoAnimationAfterNextEmpty"
inline constexpr ZVGUID GUID_NoAnimationAfterNextEmpty{0x043d9e22, 0xe02246b9, 0x97ceba5f,
                                                       0x979af59c};
// "BackgroundAnimation"
inline constexpr ZVGUID GUID_BackgroundAnimation{0xa4b5176b, 0x621e457c, 0x8fcb1d3e, 0xaaacb1e2};
// "MouseCursorWait"
inline constexpr ZVGUID GUID_MouseCursorWait{0x3f8f58d0, 0x522148e2, 0xb9da1b2b, 0x950c85c9};
inline constexpr ZVGUID GUID_ScrollX{0x2bca6018, 0x09c74ed9, 0x9a094e6e, 0x87d95ecb};  // "ScrollX"
inline constexpr ZVGUID GUID_ScrollY{0xe337fe7e, 0xdcad4c32, 0x85e04547, 0x28f01186};  // "ScrollY"
inline constexpr ZVGUID GUID_ScrollZ{0xe93aa2e1, 0x208c4844, 0xbe6eae53, 0x2b922aaf};  // "ScrollZ"
// "ViewShownBar"
inline constexpr ZVGUID GUID_ViewShownBar{0xb3f6d16b, 0xf6bc4e19, 0x8c9e2ee2, 0x46ef76c5};
// "ViewShownTrack"
inline constexpr ZVGUID GUID_ViewShownTrack{0xe0c8c7aa, 0x42784e56, 0x92a40444, 0xd081c3c7};
// clip "ClipColourRgb"
inline constexpr ZVGUID GUID_ClipColourRgb{0x7386725b, 0x7f404f82, 0xb0d4fb65, 0xf5fe9050};
inline constexpr ZVGUID GUID_Spare27{0x54cfc690, 0xa75a47cb, 0xa34a77c6, 0xa3c6412d};
// clip "ClipText"
inline constexpr ZVGUID GUID_ClipText{0x1f59d5d0, 0x63ea449f, 0xa6cbd048, 0xeb4b55cc};
// clip value kept by the arranger display module as "ClipOffsetRght"
inline constexpr ZVGUID GUID_ClipOffsetRght{0xdc970dd4, 0xc2d94cb9, 0x83473fde, 0x9a593bf9};
// clip value kept by the arranger display module as "ClipStartSize"
inline constexpr ZVGUID GUID_ClipStartSize{0xeb43c837, 0x99a94aa9, 0x9aeae49c, 0xce367ca6};
// "OnChangedDisplayNumbersAdresse" (callback address)
inline constexpr ZVGUID GUID_OnChangedDisplayNumbersAdresse{0x199059be, 0x4ec848a4, 0xa30c2914,
                                                            0xd53fb9ac};
// "OnChangedScrollPosAdresse" (callback address)
inline constexpr ZVGUID GUID_OnChangedScrollPosAdresse{0x5c2c43d2, 0x6119445b, 0xa4d20f9a,
                                                       0x50ac4bae};
// "ArrangerAnimate"
inline constexpr ZVGUID GUID_ArrangerAnimate{0x55008707, 0x5f1c4895, 0xb4c658be, 0x88ad2248};
// "ArrangerIsArchive" (archive-view mode)
inline constexpr ZVGUID GUID_ArrangerIsArchive{0x8bc77824, 0x943642bd, 0x93799074, 0xf4282d99};
// "AutoScrollX"
inline constexpr ZVGUID GUID_AutoScrollX{0x6118cf10, 0x177b4d08, 0xb19f8991, 0x70327ada};
// "AutoScrollY"
inline constexpr ZVGUID GUID_AutoScrollY{0xa19b4715, 0x99a043f3, 0x89c9ceec, 0x1b3eaaf8};
inline constexpr ZVGUID GUID_Spare28{0xbeb9a081, 0xc212481f, 0x9a1873d4, 0xf9c1a294};

// Another name for the pxd sample type: the same value.
inline constexpr ZVGUID GUID_PxdSampleAlias = GUID_PxdSample;

// Every constant under its name, in order of declaration (for tests and
// diagnostics).
struct ZvGuidEntry {
  const char* name;
  ZVGUID value;
};

inline constexpr ZvGuidEntry kZvGuidTable[] = {
    {"GUID_3DAnimatorModule", GUID_3DAnimatorModule},
    {"GUID_BitmapResourceFile", GUID_BitmapResourceFile},
    {"GUID_ObjectPath", GUID_ObjectPath},
    {"GUID_AmbientRed", GUID_AmbientRed},
    {"GUID_AmbientGreen", GUID_AmbientGreen},
    {"GUID_AmbientBlue", GUID_AmbientBlue},
    {"GUID_DiffuseRed", GUID_DiffuseRed},
    {"GUID_DiffuseGreen", GUID_DiffuseGreen},
    {"GUID_DiffuseBlue", GUID_DiffuseBlue},
    {"GUID_FeedMute", GUID_FeedMute},
    {"GUID_AnimFunction", GUID_AnimFunction},
    {"GUID_TextureFront", GUID_TextureFront},
    {"GUID_TextureLeft", GUID_TextureLeft},
    {"GUID_TextureBack", GUID_TextureBack},
    {"GUID_TextureRight", GUID_TextureRight},
    {"GUID_TextureTop", GUID_TextureTop},
    {"GUID_TextureBottom", GUID_TextureBottom},
    {"GUID_Spare01", GUID_Spare01},
    {"GUID_Spare02", GUID_Spare02},
    {"GUID_Spare03", GUID_Spare03},
    {"GUID_AnimAlpha", GUID_AnimAlpha},
    {"GUID_AnimScale", GUID_AnimScale},
    {"GUID_AnimFileName", GUID_AnimFileName},
    {"GUID_AnimObjTrack", GUID_AnimObjTrack},
    {"GUID_AnimBackTrack", GUID_AnimBackTrack},
    {"GUID_FeedStereo", GUID_FeedStereo},
    {"GUID_FeedRingBuffer", GUID_FeedRingBuffer},
    {"GUID_FeedBufferLength", GUID_FeedBufferLength},
    {"GUID_FeedBufferAddress", GUID_FeedBufferAddress},
    {"GUID_TrackScale3D", GUID_TrackScale3D},
    {"GUID_ColourDepth", GUID_ColourDepth},
    {"GUID_ZBufferDepth", GUID_ZBufferDepth},
    {"GUID_Textures16Bit", GUID_Textures16Bit},
    {"GUID_Antialias", GUID_Antialias},
    {"GUID_ShowFps", GUID_ShowFps},
    {"GUID_ShowSceneBox", GUID_ShowSceneBox},
    {"GUID_SmoothShading", GUID_SmoothShading},
    {"GUID_Dithering", GUID_Dithering},
    {"GUID_PerspectiveCorrection", GUID_PerspectiveCorrection},
    {"GUID_Spare04", GUID_Spare04},
    {"GUID_Pixels", GUID_Pixels},
    {"GUID_AnimSceneObject", GUID_AnimSceneObject},
    {"GUID_SpriteTexture", GUID_SpriteTexture},
    {"GUID_LightOn", GUID_LightOn},
    {"GUID_SpriteOn", GUID_SpriteOn},
    {"GUID_SpriteSize", GUID_SpriteSize},
    {"GUID_LightFunction", GUID_LightFunction},
    {"GUID_CameraFunction", GUID_CameraFunction},
    {"GUID_Spare05", GUID_Spare05},
    {"GUID_SkywallClip", GUID_SkywallClip},
    {"GUID_AnimLayers", GUID_AnimLayers},
    {"GUID_SkyboxClip", GUID_SkyboxClip},
    {"GUID_StarsClip", GUID_StarsClip},
    {"GUID_AnimSize", GUID_AnimSize},
    {"GUID_LSystemClip", GUID_LSystemClip},
    {"GUID_AnimDepth", GUID_AnimDepth},
    {"GUID_FluidsClip", GUID_FluidsClip},
    {"GUID_TunnelClip", GUID_TunnelClip},
    {"GUID_3DSClip", GUID_3DSClip},
    {"GUID_FaceCulling", GUID_FaceCulling},
    {"GUID_TwoSideLighting", GUID_TwoSideLighting},
    {"GUID_AnimSpeed", GUID_AnimSpeed},
    {"GUID_Texture", GUID_Texture},
    {"GUID_TextureTiling", GUID_TextureTiling},
    {"GUID_TextureClamp", GUID_TextureClamp},
    {"GUID_TextureFilter", GUID_TextureFilter},
    {"GUID_AudioEngineModule", GUID_AudioEngineModule},
    {"GUID_Spare07", GUID_Spare07},
    {"GUID_EngineExportFile", GUID_EngineExportFile},
    {"GUID_EngineOfflinePos", GUID_EngineOfflinePos},
    {"GUID_PxdPathType", GUID_PxdPathType},
    {"GUID_PxdPathConstant", GUID_PxdPathConstant},
    {"GUID_PxdPathVariable", GUID_PxdPathVariable},
    {"GUID_EngineMetronomeWave", GUID_EngineMetronomeWave},
    {"GUID_EngineMetronomeOn", GUID_EngineMetronomeOn},
    {"GUID_Spare08", GUID_Spare08},
    {"GUID_Spare09", GUID_Spare09},
    {"GUID_Spare10", GUID_Spare10},
    {"GUID_Spare11", GUID_Spare11},
    {"GUID_Spare12", GUID_Spare12},
    {"GUID_Spare13", GUID_Spare13},
    {"GUID_Spare14", GUID_Spare14},
    {"GUID_Spare15", GUID_Spare15},
    {"GUID_Spare16", GUID_Spare16},
    {"GUID_Spare17", GUID_Spare17},
    {"GUID_AudioTrack", GUID_AudioTrack},
    {"GUID_BassTrack", GUID_BassTrack},
    {"GUID_ChordTrack", GUID_ChordTrack},
    {"GUID_HyperTrack", GUID_HyperTrack},
    {"GUID_DrumTrack", GUID_DrumTrack},
    {"GUID_AudioClip", GUID_AudioClip},
    {"GUID_BassClip", GUID_BassClip},
    {"GUID_ChordClip", GUID_ChordClip},
    {"GUID_HyperClip", GUID_HyperClip},
    {"GUID_DrumClip", GUID_DrumClip},
    {"GUID_ClipVolume", GUID_ClipVolume},
    {"GUID_ChordStroke", GUID_ChordStroke},
    {"GUID_BassStroke", GUID_BassStroke},
    {"GUID_HyperStroke", GUID_HyperStroke},
    {"GUID_SampleWave", GUID_SampleWave},
    {"GUID_DrumStroke", GUID_DrumStroke},
    {"GUID_Spare18", GUID_Spare18},
    {"GUID_Spare19", GUID_Spare19},
    {"GUID_MasterVolume", GUID_MasterVolume},
    {"GUID_Spare20", GUID_Spare20},
    {"GUID_EngineBeatRate", GUID_EngineBeatRate},
    {"GUID_EnginePlaybackType", GUID_EnginePlaybackType},
    {"GUID_EngineCountInWave", GUID_EngineCountInWave},
    {"GUID_EngineCountInPos", GUID_EngineCountInPos},
    {"GUID_MasterEchoOn", GUID_MasterEchoOn},
    {"GUID_MasterEchoVolume", GUID_MasterEchoVolume},
    {"GUID_MasterEchoType", GUID_MasterEchoType},
    {"GUID_MasterChorusOn", GUID_MasterChorusOn},
    {"GUID_MasterChorusVolume", GUID_MasterChorusVolume},
    {"GUID_MasterReverbOn", GUID_MasterReverbOn},
    {"GUID_MasterReverbVolume", GUID_MasterReverbVolume},
    {"GUID_StereoWideAmount", GUID_StereoWideAmount},
    {"GUID_StereoWideOn", GUID_StereoWideOn},
    {"GUID_CompressorDrive", GUID_CompressorDrive},
    {"GUID_CompressorGain", GUID_CompressorGain},
    {"GUID_CompressorOn", GUID_CompressorOn},
    {"GUID_MasterEqAddress", GUID_MasterEqAddress},
    {"GUID_MasterLevelAddress", GUID_MasterLevelAddress},
    {"GUID_Spare21", GUID_Spare21},
    {"GUID_MasterReverbPredelay", GUID_MasterReverbPredelay},
    {"GUID_MasterReverbTime", GUID_MasterReverbTime},
    {"GUID_MasterReverbType", GUID_MasterReverbType},
    {"GUID_MasterEchoTime", GUID_MasterEchoTime},
    {"GUID_MasterEchoFeedback", GUID_MasterEchoFeedback},
    {"GUID_MasterChorusSpeed", GUID_MasterChorusSpeed},
    {"GUID_Spare22", GUID_Spare22},
    {"GUID_HyperStrokePitch", GUID_HyperStrokePitch},
    {"GUID_HyperStrokeAccent", GUID_HyperStrokeAccent},
    {"GUID_HyperStrokeSlide", GUID_HyperStrokeSlide},
    {"GUID_PadPitch", GUID_PadPitch},
    {"GUID_PxdCrap", GUID_PxdCrap},
    {"GUID_DrumPadIndex", GUID_DrumPadIndex},
    {"GUID_PadVolume", GUID_PadVolume},
    {"GUID_PadPanorama", GUID_PadPanorama},
    {"GUID_PadReverse", GUID_PadReverse},
    {"GUID_PadUseFX", GUID_PadUseFX},
    {"GUID_TrackPanorama", GUID_TrackPanorama},
    {"GUID_TopLevelIndex", GUID_TopLevelIndex},
    {"GUID_TrackReverb", GUID_TrackReverb},
    {"GUID_TrackEcho", GUID_TrackEcho},
    {"GUID_TrackChorus", GUID_TrackChorus},
    {"GUID_TrackVolume", GUID_TrackVolume},
    {"GUID_TrackActualMute", GUID_TrackActualMute},
    {"GUID_MatrixRowCount", GUID_MatrixRowCount},
    {"GUID_MatrixStepCount", GUID_MatrixStepCount},
    {"GUID_TrackVU", GUID_TrackVU},
    {"GUID_Spare23", GUID_Spare23},
    {"GUID_Spare24", GUID_Spare24},
    {"GUID_Spare25", GUID_Spare25},
    {"GUID_Spare26", GUID_Spare26},
    {"GUID_PxdSample", GUID_PxdSample},
    {"GUID_WaveClipSlot", GUID_WaveClipSlot},
    {"GUID_PxdLeftOffset", GUID_PxdLeftOffset},
    {"GUID_PxdRightOffset", GUID_PxdRightOffset},
    {"GUID_PxdLeftSize", GUID_PxdLeftSize},
    {"GUID_PxdRightSize", GUID_PxdRightSize},
    {"GUID_PxdBarLength", GUID_PxdBarLength},
    {"GUID_PxdFileName", GUID_PxdFileName},
    {"GUID_PxdLoad", GUID_PxdLoad},
    {"GUID_ResetMixer", GUID_ResetMixer},
    {"GUID_TrackSoloButtonState", GUID_TrackSoloButtonState},
    {"GUID_TrackArrangement", GUID_TrackArrangement},
    {"GUID_ScrollDepOnCurrentMouse", GUID_ScrollDepOnCurrentMouse},
    {"GUID_ShowScene", GUID_ShowScene},
    {"GUID_TrackMuteButtonState", GUID_TrackMuteButtonState},
    {"GUID_ShowFirstTrackOfType", GUID_ShowFirstTrackOfType},
    {"GUID_ArrangerDisplayModule", GUID_ArrangerDisplayModule},
    {"GUID_Selection", GUID_Selection},
    {"GUID_NotSelected", GUID_NotSelected},
    {"GUID_MouseInWindow", GUID_MouseInWindow},
    {"GUID_ArrangerDropRequest", GUID_ArrangerDropRequest},
    {"GUID_ArrangerConstantsFile", GUID_ArrangerConstantsFile},
    {"GUID_ClipRawDataFileName", GUID_ClipRawDataFileName},
    {"GUID_CDocCommandInterpreterAdresse", GUID_CDocCommandInterpreterAdresse},
    {"GUID_BackgroundBmp", GUID_BackgroundBmp},
    {"GUID_BackgroundAnimStyle", GUID_BackgroundAnimStyle},
    {"GUID_BackgroundRepeatsX_double", GUID_BackgroundRepeatsX_double},
    {"GUID_BackgroundRepeatsY_double", GUID_BackgroundRepeatsY_double},
    {"GUID_BeforeDelete", GUID_BeforeDelete},
    {"GUID_NumberOfBackgroundLayers", GUID_NumberOfBackgroundLayers},
    {"GUID_ArrangerObjectState", GUID_ArrangerObjectState},
    {"GUID_SoftScrollMode", GUID_SoftScrollMode},
    {"GUID_MainSceneJustShowAudio", GUID_MainSceneJustShowAudio},
    {"GUID_RefreshTextures", GUID_RefreshTextures},
    {"GUID_OnMouseDownLeftAdresse", GUID_OnMouseDownLeftAdresse},
    {"GUID_MarkFollowingObjects", GUID_MarkFollowingObjects},
    {"GUID_OnMouseDownRghtAdresse", GUID_OnMouseDownRghtAdresse},
    {"GUID_SelectAll", GUID_SelectAll},
    {"GUID_SelectionWasKilled", GUID_SelectionWasKilled},
    {"GUID_LogFileName", GUID_LogFileName},
    {"GUID_ArrangerCenterPlayline", GUID_ArrangerCenterPlayline},
    {"GUID_NoAnimationAfterNextEmpty", GUID_NoAnimationAfterNextEmpty},
    {"GUID_BackgroundAnimation", GUID_BackgroundAnimation},
    {"GUID_MouseCursorWait", GUID_MouseCursorWait},
    {"GUID_ScrollX", GUID_ScrollX},
    {"GUID_ScrollY", GUID_ScrollY},
    {"GUID_ScrollZ", GUID_ScrollZ},
    {"GUID_ViewShownBar", GUID_ViewShownBar},
    {"GUID_ViewShownTrack", GUID_ViewShownTrack},
    {"GUID_ClipColourRgb", GUID_ClipColourRgb},
    {"GUID_Spare27", GUID_Spare27},
    {"GUID_ClipText", GUID_ClipText},
    {"GUID_ClipOffsetRght", GUID_ClipOffsetRght},
    {"GUID_ClipStartSize", GUID_ClipStartSize},
    {"GUID_OnChangedDisplayNumbersAdresse", GUID_OnChangedDisplayNumbersAdresse},
    {"GUID_OnChangedScrollPosAdresse", GUID_OnChangedScrollPosAdresse},
    {"GUID_ArrangerAnimate", GUID_ArrangerAnimate},
    {"GUID_ArrangerIsArchive", GUID_ArrangerIsArchive},
    {"GUID_AutoScrollX", GUID_AutoScrollX},
    {"GUID_AutoScrollY", GUID_AutoScrollY},
    {"GUID_Spare28", GUID_Spare28},
    {"GUID_PxdSampleAlias", GUID_PxdSampleAlias},
};

inline constexpr std::size_t kZvGuidCount = sizeof(kZvGuidTable) / sizeof(kZvGuidTable[0]);
static_assert(kZvGuidCount == 217);

// The name of a constant with this value (the first in order of declaration),
// or null when the value is none of them.
constexpr const char* ZvGuidName(const ZVGUID& id) noexcept {
  for (const ZvGuidEntry& e : kZvGuidTable)
    if (e.value == id) return e.name;
  return nullptr;
}

}  // namespace quillet
