#pragma once
// Object names of the windows, and of the controls that more than one part
// of the program reaches by name: the settings rows that load and save them,
// the radar frame that reads them, the windows that build them. One spelling
// each, so a misspelt name fails to compile instead of sending a value to a
// control nobody reads.

namespace torvask {

namespace window_names {
inline constexpr const char* kMain = "Form1";
inline constexpr const char* kRadar1 = "GLForm";
inline constexpr const char* kRadar2 = "GLForm2";
inline constexpr const char* kConfig = "Form11";
inline constexpr const char* kMini = "fomini";
inline constexpr const char* kLabelEditor = "labeleditor";
inline constexpr const char* kScript = "foscript";
inline constexpr const char* kChat = "Form9";
inline constexpr const char* kControl = "fodb";
inline constexpr const char* kDetails = "Form4";
inline constexpr const char* kWinds = "foWinds";
inline constexpr const char* kSearch = "fosearch";
inline constexpr const char* kStack1 = "Form6";
inline constexpr const char* kStack2 = "Form61";
inline constexpr const char* kHelp = "Form7";
inline constexpr const char* kAlerts = "Form8";
inline constexpr const char* kNonpos = "Form10";
inline constexpr const char* kPeers = "Form3";
inline constexpr const char* kWxList = "wxlist";
inline constexpr const char* kConsole = "foconsole";
inline constexpr const char* kWxForm = "wxform";
inline constexpr const char* kMosaic = "fosat";
inline constexpr const char* kCalibration = "focal";
inline constexpr const char* kSplash = "Form2";
inline constexpr const char* kTerminal = "foterm";
inline constexpr const char* kSocket = "bssocket";
inline constexpr const char* kMetar = "fometar";
inline constexpr const char* kTcpClient = "tcpclient";
inline constexpr const char* kSquawk = "fossr";
inline constexpr const char* kSearchEditor = "Form12";
inline constexpr const char* kPcrMonitor = "fopcrmon";
inline constexpr const char* kPassword = "fopassword";
}  // namespace window_names

// Controls of a radar window that its frame reads.
namespace radar_control {
inline constexpr const char* cbcolors = "cbcolors";
inline constexpr const char* cboutlines = "cboutlines";
inline constexpr const char* cbwaypoints = "cbwaypoints";
inline constexpr const char* cbfolders = "cbfolders";
inline constexpr const char* cbupper = "cbupper";
inline constexpr const char* cblower = "cblower";
inline constexpr const char* cbvector = "cbvector";
inline constexpr const char* cbtrails1 = "cbtrails1";
inline constexpr const char* cbrings = "cbrings";
inline constexpr const char* cbinner = "cbinner";
inline constexpr const char* okvector = "okvector";
inline constexpr const char* xvector = "xvector";
inline constexpr const char* gndvector = "gndvector";
inline constexpr const char* oktrails = "oktrails";
inline constexpr const char* xtrails = "xtrails";
inline constexpr const char* gndtrails = "gndtrails";
inline constexpr const char* usercolorshowonly = "usercolorshowonly";
inline constexpr const char* spbdiamonds = "spbdiamonds";
inline constexpr const char* spbhideall = "spbhideall";
inline constexpr const char* cbatctrails = "cbatctrails";
inline constexpr const char* cbuserstyle = "cbuserstyle";
inline constexpr const char* cbworld = "cbworld";
inline constexpr const char* cbautoheight = "cbautoheight";
// The weather station: its code, "Auto" refresh and "TAF".
inline constexpr const char* edicao = "edicao";
inline constexpr const char* cbmetauto = "cbmetauto";
inline constexpr const char* cbtaf = "cbtaf";
// The bottom tool bar and the side panels the keys fold, show and hide.
inline constexpr const char* pncp = "pncp";
inline constexpr const char* Panel2 = "Panel2";
inline constexpr const char* Panel3 = "Panel3";
inline constexpr const char* Panel4 = "Panel4";
// Trail recording paused; window 1's is copied to window 2.
inline constexpr const char* cbfreeze = "cbfreeze";
// Hidden boxes the pointer switches: labels placed by themselves, and the
// ring centre following the GPS position.
inline constexpr const char* cbAutoLabel = "cbAutoLabel";
inline constexpr const char* cbctrgps = "cbctrgps";
inline constexpr const char* spbnonvislist = "spbnonvislist";
// Symbols, registrations, the stack list, the label font and the label editor button.
inline constexpr const char* oksymbol = "oksymbol";
inline constexpr const char* xsymbol = "xsymbol";
inline constexpr const char* gndsymbol = "gndsymbol";
inline constexpr const char* spbshowregs = "spbshowregs";
inline constexpr const char* spbstacklist = "spbstacklist";
// The buttons that show window 1 and window 2, in the main window and in the
// radar windows' tool bars; they stay down while their window is shown.
inline constexpr const char* spbradar1 = "spbradar1";
inline constexpr const char* spbradar2 = "spbradar2";
inline constexpr const char* cbfont = "cbfont";
inline constexpr const char* spbLabelEditor = "spbLabelEditor";
// The ring centre: hemisphere, degrees and two pairs of decimals.
inline constexpr const char* cblat[4] = {"cblat0", "cblat1", "cblat2", "cblat3"};
inline constexpr const char* cblong[4] = {"cblong0", "cblong1", "cblong2", "cblong3"};
}  // namespace radar_control

// The splash's lines that the start-up writes.
namespace splash_control {
inline constexpr const char* lbstatus = "lbstatus";
inline constexpr const char* Label3 = "Label3";
}  // namespace splash_control

// Configuration window switches that the radar frame reads.
namespace config_control {
inline constexpr const char* cbsrv = "cbsrv";
inline constexpr const char* cbsrv1 = "cbsrv1";
inline constexpr const char* cbsrv2 = "cbsrv2";
inline constexpr const char* cbplaneplotter = "cbplaneplotter";
}  // namespace config_control

// Control window switches that the aircraft database and the radar frame read.
namespace control_window_control {
inline constexpr const char* cbsavesql = "cbsavesql";
inline constexpr const char* cbsavetextlog = "cbsavetextlog";
// The radar sites' segments: draw them, each site's switch and its list.
inline constexpr const char* cbssrdraw = "cbssrdraw";
inline constexpr const char* cbpr[4] = {"cbpr1", "cbpr2", "cbpr3", "cbpr4"};
inline constexpr const char* lbssr[4] = {"lbssr1", "lbssr2", "lbssr3", "lbssr4"};
// The page the settings load chooses: "Radars" while [process] radars is on.
inline constexpr const char* RadarsPage = "RadarsPage";
inline constexpr const char* cbmarklabel = "cbmarklabel";
}  // namespace control_window_control

// Label editor switches that the radar frame and the feed read, and the
// KML view options the settings keep in it.
namespace label_editor_control {
inline constexpr const char* cbshowwinds = "cbshowwinds";
inline constexpr const char* cbshowtemp = "cbshowtemp";
inline constexpr const char* cbusekml = "cbusekml";
inline constexpr const char* gopeers = "gopeers";
inline constexpr const char* cbiconscale = "cbiconscale";
inline constexpr const char* goflightid = "goflightid";
inline constexpr const char* goalt = "goalt";
inline constexpr const char* gousealt = "gousealt";
inline constexpr const char* gotrack = "gotrack";
inline constexpr const char* gogs = "gogs";
inline constexpr const char* govrate = "govrate";
inline constexpr const char* goicaotype = "goicaotype";
inline constexpr const char* goreg = "goreg";
inline constexpr const char* gotrails = "gotrails";
inline constexpr const char* goroute = "goroute";
}  // namespace label_editor_control

// Buttons of the no-position list and the stack lists that the list pass
// and the settings reach.
namespace list_control {
inline constexpr const char* spbsortid = "spbsortid";
inline constexpr const char* spbsortalt = "spbsortalt";
inline constexpr const char* spbsortreg = "spbsortreg";
inline constexpr const char* spbsortsq = "spbsortsq";
inline constexpr const char* sbfilter = "sbfilter";
inline constexpr const char* buuconly = "buuconly";
inline constexpr const char* spbnopos = "spbnopos";
inline constexpr const char* spbcap = "spbcap";
inline constexpr const char* spbtop = "spbtop";
inline constexpr const char* Panel1 = "Panel1";
inline constexpr const char* bunoposlocalonly = "bunoposlocalonly";
inline constexpr const char* cbuconly = "cbuconly";
}  // namespace list_control

// The ATC console's home airport, which the stack lists' keys store routes with.
namespace console_control {
inline constexpr const char* edroute = "edroute";
}  // namespace console_control

// Control window switches of the no-position log.
namespace log_control {
inline constexpr const char* spbbstfile = "spbbstfile";
inline constexpr const char* cbsavenopos = "cbsavenopos";
inline constexpr const char* cbselectedflight = "cbselectedflight";
}  // namespace log_control

}  // namespace torvask
