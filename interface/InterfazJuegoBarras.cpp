// The game screen's fixed parts that the interface keeps up itself: the group bar with its hero
// groups, the clock, and the game's cursors set up over the interface's image reader.
#include <cstdio>

#include "frontend/Configuracion.h"
#include "frontend/IGestorCursores.h"
#include "gui/ControlGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/InterfazJuego.h"
#include "render/device/ConfiguracionGrafica.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kReloj = "Reloj";
constexpr const char* kFondoGrupos = "FondoGSeleccion";
constexpr const char* kFicheroCursores = "Def\\CursoresJuego.dat";
constexpr const char* kCursorDefecto = "ICONO_DEFECTO";
// The cursor manager's option bits: drawn by the system, monochrome pictures.
constexpr int32_t kCursorSistema = 0x1;
constexpr int32_t kCursorMonocromo = 0x2;

void Mostrar(CControlGUI* control, bool mostrar) {
    if (control == nullptr) return;
    if (mostrar) {
        control->QuitarFlags(F_HIDDEN);
    } else {
        control->AnyadirFlags(F_HIDDEN);
    }
}

}  // namespace

// "Grupo 0" to "Grupo 9", then the hero groups' "GrupoHeroe0" to "GrupoHeroe4" from 10 on.
void CInterfazJuego::RegistrarBotonesGrupo() {
    botonesGrupo.assign(kNumGrupos + kNumGruposHeroe, nullptr);
    for (int32_t i = 0; i < kNumGrupos + kNumGruposHeroe; i++) {
        char nombre[24];
        if (i < kNumGrupos) {
            std::snprintf(nombre, sizeof nombre, "Grupo %d", int(i));
        } else {
            std::snprintf(nombre, sizeof nombre, "GrupoHeroe%d", int(i - kNumGrupos));
        }
        botonesGrupo[i] = pantallaJuego->BuscarHijo(nombre);
    }
    MostrarBarraGrupos(argumento == 0);
}

// The group bar shows with the profile's setting: the ten group buttons, their background and
// the hero groups that hold someone. Without panels (or with the setting off) all are hidden.
void CInterfazJuego::MostrarBarraGrupos(bool mostrar) {
    if (pantallaJuego == nullptr) return;
    const bool barra = mostrar && DarConfiguracion()->GROUP_BAR;
    for (int32_t i = 0; i < kNumGrupos; i++) Mostrar(botonesGrupo[i], barra);
    Mostrar(pantallaJuego->BuscarHijo(kFondoGrupos), barra);
    for (int32_t i = 0; i < kNumGruposHeroe; i++) {
        const bool heroe = barra && !DarGrupo(kNumGrupos + i).empty();
        char fondo[24];
        std::snprintf(fondo, sizeof fondo, "FondoGHeroe%d", int(i));
        Mostrar(botonesGrupo[kNumGrupos + i], heroe);
        Mostrar(pantallaJuego->BuscarHijo(fondo), heroe);
    }
}

const char16_t* CInterfazJuego::DarReloj() {
    const CMundo* mundo = DarMundo();
    reloj = mundo != nullptr ? TextoReloj(mundo->DarTicks()) : std::u16string();
    return reloj.c_str();
}

void CInterfazJuego::ActualizarReloj(int32_t ticks) {
    CControlGUI* control = pantallaJuego != nullptr ? pantallaJuego->BuscarHijo(kReloj) : nullptr;
    if (control == nullptr) return;
    reloj = TextoReloj(ticks);
    control->PonerTextoW(reloj.c_str());
}

// Drawn by the system unless the card needs the software cursor, in colour unless it needs
// monochrome pictures; the pictures come through the interface's reader.
void CInterfazJuego::IniciarCursores() {
    IGestorCursores* cursores = DarServicioCursores();
    if (cursores == nullptr) return;
    const uint32_t ajustes = DarConfiguracion()->FLAGS_INIT_D3D;
    int32_t modo = (ajustes & kAjusteCursorSoftware) == 0 ? kCursorSistema : 0;
    modo |= (ajustes & kAjusteCursorMonocromo) != 0 ? kCursorMonocromo : 0;
    cursores->PonerFlags(modo);
    // Without a cursor object the game still runs; no cursor is shown.
    static_cast<void>(cursores->PonerImagenCursor(lectorImagenes.get()));
    cursores->CargarFichero(kFicheroCursores);
    cursores->PonerCursor(kCursorDefecto);
}

void CInterfazJuego::SoltarCursores() {
    if (IGestorCursores* cursores = DarServicioCursores()) {
        static_cast<void>(cursores->PonerImagenCursor(nullptr));
    }
}
