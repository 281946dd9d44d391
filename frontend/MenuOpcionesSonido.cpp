/*
 * Edits the sound options live: each Tick copies the controls into the settings and has the sound
 * services apply them, so a change takes effect while the menu is still open. Leer and Escribir
 * move a TOpciones from and to the settings, and DeControles builds one from the controls. Because
 * the settings are already current, Salir only stores the profile, while Atras writes the snapshot
 * back. The sound device goes its own way: LlenarDispositivos lists the devices, OtroEvento stores
 * the chosen identifier, and the snapshot does not include it.
 */
#include "frontend/MenuOpcionesSonido.h"

#include <algorithm>
#include <iterator>

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "gui/ListBoxGUI.h"

namespace {

constexpr const char* kLista = "ListaSoundCards";
constexpr int kLongNombreDispositivo = 256;

// The sliders in the order of TOpciones::volumenes, with the settings they show.
struct TSliderVolumen {
    const char* nombre;
    int32_t CConfiguracion::*campo;
};

constexpr TSliderVolumen kVolumenes[] = {
    {"SlMusicVol", &CConfiguracion::VOL_MUSICA},
    {"SlEfectosVol", &CConfiguracion::VOL_FX},
    {"SlAmbienteVol", &CConfiguracion::VOL_AMBIENTE},
    {"SlVozVol", &CConfiguracion::VOL_VOZ},
    {"SlInterfazVol", &CConfiguracion::VOL_INTERFAZ},
};
// Leer, Escribir and the control methods use one index for both arrays. This catches a differing
// length but not a differing order.
static_assert(std::size(kVolumenes) == std::size(CMenuOpcionesSonido::TOpciones{}.volumenes));

constexpr const char* kSwitch = "CHKSwitchChannels";
constexpr const char* kAck = "CHKAckEnabled";
constexpr const char* kMute = "CHKMute";
constexpr const char* kHQ = "CHKSoundHQ";

// The sound library's own comparison is not linked here.
bool MismoDispositivo(const TSoundDeviceID& a, const TSoundDeviceID& b) {
    return a.datos1 == b.datos1 && a.datos2 == b.datos2 && a.datos3 == b.datos3 &&
           std::equal(std::begin(a.datos4), std::end(a.datos4), std::begin(b.datos4));
}

}  // namespace

CMenuOpcionesSonido::TOpciones CMenuOpcionesSonido::Leer() {
    const CConfiguracion& config = *DarConfiguracion();
    TOpciones opciones;
    for (size_t i = 0; i < std::size(kVolumenes); i++) {
        opciones.volumenes[i] = config.*kVolumenes[i].campo;
    }
    opciones.intercambiarCanales = config.INTERCAMBIAR_CANALES;
    opciones.ackActivado = config.ACK_ACTIVADO;
    opciones.soundMuted = config.SOUND_MUTED;
    opciones.soundHQ = config.SOUND_HQ;
    return opciones;
}

void CMenuOpcionesSonido::Escribir(const TOpciones& opciones) {
    CConfiguracion& config = *DarConfiguracion();
    for (size_t i = 0; i < std::size(kVolumenes); i++) {
        config.*kVolumenes[i].campo = opciones.volumenes[i];
    }
    config.INTERCAMBIAR_CANALES = opciones.intercambiarCanales;
    config.ACK_ACTIVADO = opciones.ackActivado;
    config.SOUND_MUTED = opciones.soundMuted;
    config.SOUND_HQ = opciones.soundHQ;
    // The call is passed no options, so all the settings must be written before it.
    DarServiciosShell()->AplicarOpcionesSonido();
}

// A missing slider reads as 0 and a missing box as unchecked, and Tick carries those values into
// the settings.
CMenuOpcionesSonido::TOpciones CMenuOpcionesSonido::DeControles() const {
    TOpciones opciones;
    for (size_t i = 0; i < std::size(kVolumenes); i++) {
        opciones.volumenes[i] = DarPosicionSlider(kVolumenes[i].nombre);
    }
    opciones.intercambiarCanales = Marcado(kSwitch);
    opciones.ackActivado = Marcado(kAck);
    opciones.soundMuted = Marcado(kMute);
    opciones.soundHQ = Marcado(kHQ);
    return opciones;
}

void CMenuOpcionesSonido::CargarControles() {
    const TOpciones opciones = Leer();
    for (size_t i = 0; i < std::size(kVolumenes); i++) {
        PonerPosicionSlider(kVolumenes[i].nombre, opciones.volumenes[i]);
    }
    Marcar(kSwitch, opciones.intercambiarCanales);
    Marcar(kAck, opciones.ackActivado);
    Marcar(kMute, opciones.soundMuted);
    Marcar(kHQ, opciones.soundHQ);
    LlenarDispositivos();
}

void CMenuOpcionesSonido::LlenarDispositivos() {
    auto* lista = Hijo<CListBoxGUI>(kLista);
    if (lista == nullptr) {
        return;
    }
    lista->Vaciar();
    // The result is ignored; the lines and the selection depend only on what the vector holds
    // after the call.
    static_cast<void>(DarServiciosShell()->ListarDispositivosSonido(&dispositivos));
    const TSoundDeviceID& actual = DarConfiguracion()->SOUND_CARD_ID;
    int32_t seleccion = -1;
    for (size_t i = 0; i < dispositivos.size(); i++) {
        char16_t nombre[kLongNombreDispositivo];
        AAnchoN(nombre, dispositivos[i].nombre.data(), kLongNombreDispositivo);
        // The datum is the index into dispositivos, which OtroEvento uses to find the identifier.
        // The list and the vector must therefore be refilled together.
        lista->AnyadirLinea(CrearLineaListBox(nombre, nombre, int32_t(i)));
        // The loop does not stop at a match, so if two entries had the same identifier the later
        // one would be selected.
        if (MismoDispositivo(dispositivos[i].id, actual)) {
            seleccion = int32_t(i);
        }
    }
    // A device that is no longer there leaves the list without a selection.
    if (seleccion >= 0) {
        lista->Seleccionar(seleccion, true);
    } else {
        lista->QuitarSeleccion();
    }
}

void CMenuOpcionesSonido::TomarInstantanea() {
    // Read from the settings rather than the controls, so a volume that a slider had to clamp is
    // still restored exactly by Atras.
    instantanea = Leer();
}

void CMenuOpcionesSonido::Tick(uint32_t tiempo) {
    CMenuOpcionesEdicion::Tick(tiempo);
    // Runs on every tick, changed or not. Code that alters these settings while the menu is
    // ticking must also update the controls, or the next tick overwrites its values.
    Escribir(DeControles());
}

void CMenuOpcionesSonido::Desactivar() {
    // Without entries, the range check in OtroEvento rejects any index left in the list's lines.
    dispositivos.clear();
    CMenuOpcionesEdicion::Desactivar();
}

void CMenuOpcionesSonido::Salir() {
    static_cast<void>(DarServiciosShell()->GuardarPerfil());
}

void CMenuOpcionesSonido::Atras() {
    Escribir(instantanea);
}

void CMenuOpcionesSonido::Defecto() {
    // The chosen device stays: only the player picks another one.
    DarConfiguracion()->PonerOpcionesSonidoDefecto(false);
    DarServiciosShell()->AplicarOpcionesSonido();
    dispositivos.clear();
    // Needed for the defaults to last: with the old slider positions still in place, the next Tick
    // would write them back over the defaults. It also refills the device vector cleared just
    // above.
    CargarControles();
    if (CControlGUI* boton = BuscarHijo("Default")) {
        boton->PonerFoco(false);
    }
}

void CMenuOpcionesSonido::OtroEvento(const TEventoGUI& evento) {
    if (!EsActivacion(evento) || !DeControl(evento, kLista)) {
        return;
    }
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    const int32_t indice = lista != nullptr ? lista->DarDatoLinea(-1) : -1;
    // Covers a missing list, which gives -1, as well as an index beyond the current devices; in
    // both cases the chosen device stays as it was.
    if (indice >= 0 && indice < int32_t(dispositivos.size())) {
        DarConfiguracion()->SOUND_CARD_ID = dispositivos[size_t(indice)].id;
    }
}
