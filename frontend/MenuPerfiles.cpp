/*
 * Lists the profile files as lines of a list box and turns clicks and typed names into using,
 * creating or deleting a profile through the shell's services. The file list is read in Init and
 * again after each creation or deletion, and RellenarLista makes the lines from it. An action that
 * needs an answer leaves its name in pendiente and its code in accion and opens a popup; the
 * answer arrives later through NotificarEvento, and AceptarPopup carries the action out. Once a
 * profile has been taken into use or created, the controller is told with value 2.
 */
#include "frontend/MenuPerfiles.h"

#include <cstring>
#include <string>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/EditBoxGUI.h"
#include "gui/ListBoxGUI.h"

namespace {

constexpr const char* kLista = "ListaPerfiles";
constexpr const char* kEdicion = "EditBox";

// The profile's name of a listed file: no folder, no extension.
void NombreDeFichero(const char* fichero, char* nombre, size_t tamano) {
    CopiarTextoCortado(nombre, tamano, DarNombreFichero(fichero));
    // Only the last dot counts, so "ana.b.usr" becomes "ana.b"; a name without a dot stays whole.
    if (char* punto = std::strrchr(nombre, '.')) {
        *punto = '\0';
    }
}

}  // namespace

CMenuPerfiles::~CMenuPerfiles() {
    LiberarListaFicheros(ficheros);
}

int32_t CMenuPerfiles::Init(CGestorPantallas* gestor, const TDescControlGUI& desc, uint32_t flags,
                            const char* parametros) {
    // The files are searched only once the window itself is ready, because || stops at the first
    // failure.
    if (CVentanaGUI::Init(gestor, desc, flags, parametros) != 0 || ListarFicheros() != 0) {
        return 1;
    }
    pendiente[0] = u'\0';
    accion = kAccionNinguna;
    refrescar = false;
    return 0;
}

int32_t CMenuPerfiles::ListarFicheros() {
    LiberarListaFicheros(ficheros);
    return BuscarFicheros(kPatronPerfiles, ficheros) != 0 ? 1 : 0;
}

void CMenuPerfiles::End() {
    LiberarListaFicheros(ficheros);
    CVentanaGUI::End();
}

void CMenuPerfiles::Tick(uint32_t tiempo) {
    CVentanaGUI::Tick(tiempo);
    // BorrarPerfil sets the flag while an event is being handled; the lines are rebuilt here, on
    // the next tick.
    if (refrescar) {
        refrescar = false;
        RellenarLista();
    }
}

void CMenuPerfiles::Activar() {
    RellenarLista();
    const char* actual = DarServiciosShell()->DarNombrePerfil();
    MostrarHijo("LogoRating", actual == nullptr || actual[0] == '\0');
}

void CMenuPerfiles::RellenarLista() {
    auto* lista = Hijo<CListBoxGUI>(kLista);
    if (lista != nullptr) {
        lista->Vaciar();
        for (CIteradorLista<char*> it(&ficheros); !it.Terminado(); it.Siguiente()) {
            char nombre[kLongNombre];
            NombreDeFichero(it.DarElemento(), nombre, sizeof(nombre));
            // A fresh configuration for each file, so that a failed read cannot show the player's
            // name of the file before it.
            CConfiguracion leido;
            // A profile that cannot be read still shows under its file's name.
            static_cast<void>(DarServiciosShell()->LeerPerfil(nombre, &leido));
            char16_t texto[kLongNombre];
            AAnchoN(texto, nombre, kLongNombre);
            const char16_t* jugador = leido.NOMBRE_JUGADOR;
            lista->AnyadirLinea(CrearLineaListBox(jugador[0] != u'\0' ? jugador : texto, jugador, 0));
            leido.LiberarJugadores();
        }
    }
    const char* actual = DarServiciosShell()->DarNombrePerfil();
    MarcarPerfilActual(actual != nullptr && actual[0] != '\0');
    const bool vacia = lista == nullptr || lista->DarNumLineas() == 0;
    if (vacia) {
        // With no line to pick, typing a name is the way on, so the edit box gets the focus and
        // the two buttons that act on a line are disabled below.
        PonerFocoHijo(BuscarHijo(kEdicion));
    }
    HabilitarHijo("UsarPerfil", !vacia);
    HabilitarHijo("Borrar", !vacia);
    // Runs last because it compares the typed name with the lines just filled.
    ReglaCrear();
}

void CMenuPerfiles::MarcarPerfilActual(bool hayActual) {
    auto* lista = Hijo<CListBoxGUI>(kLista);
    MostrarHijo("Salir", hayActual);
    MostrarHijo("SalirJuego", !hayActual);
    if (!hayActual) {
        PonerTextoHijo("PerfilActual", ::DarTexto("LTEXT_MSG_NO_TEXTO_PERFIL"));
        if (lista != nullptr) lista->Seleccionar(-1, false);
        return;
    }
    char16_t jugador[kLongNombre];
    const char16_t* guardado = DarConfiguracion()->NOMBRE_JUGADOR;
    // The same preference as in RellenarLista, the player's name first and the profile's name if
    // that is empty, so the search below looks for the text that the line shows.
    if (guardado[0] != u'\0') {
        CopiarAncho(jugador, guardado, kLongNombre);
    } else {
        AAnchoN(jugador, DarServiciosShell()->DarNombrePerfil(), kLongNombre);
    }
    std::u16string texto(::DarTexto("LTEXT_MSG_TEXTO_PERFIL"));
    texto += jugador;
    PonerTextoHijo("PerfilActual", texto.c_str());
    // A name that no line has gives a negative index, which selects like the -1 used when there is
    // no current profile.
    if (lista != nullptr) lista->Seleccionar(lista->BuscarLineaW(jugador, true), true);
}

// Gives an empty text instead of null when the box or its text is missing, so callers can read the
// first character without a check.
const char16_t* CMenuPerfiles::TextoEdicion() const {
    const CControlGUI* edicion = BuscarHijo(kEdicion);
    const char16_t* texto = edicion != nullptr ? edicion->DarTexto() : nullptr;
    return texto != nullptr ? texto : u"";
}

void CMenuPerfiles::VaciarEdicion() const {
    PonerTextoHijo(kEdicion, u"");
}

void CMenuPerfiles::ReglaCrear() {
    const char16_t* texto = TextoEdicion();
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    const bool repetido = lista != nullptr && lista->BuscarLineaW(texto, true) >= 0;
    HabilitarHijo("CrearPerfil", texto[0] != u'\0' && !repetido);
}

// Returns true only when the shell answers 0. Answer 2 opens the version error whatever preguntar
// says; any other failure offers to create the profile, but only with preguntar. So a name picked
// from the list fails without that offer, while a typed one gets it.
bool CMenuPerfiles::UsarPerfil(const char16_t* nombre, bool preguntar) {
    char16_t limpio[kLongNombre];
    // pendiente serves as the source for the cleaning, so even a name that is then refused
    // replaces what it held.
    CopiarAncho(pendiente, nombre, kLongNombre);
    LimpiarTextoAncho(limpio, pendiente, false);
    if (limpio[0] == u'\0') {
        return false;
    }
    const int32_t resultado = DarServiciosShell()->UsarPerfil(limpio);
    if (resultado == 0) {
        return true;
    }
    if (resultado == 2) {
        static_cast<void>(AbrirPopup(kPopupError, 1, "DialogoError", "LTEXT_MSG_BAD_VERSION"));
        accion = kAccionError;
    } else if (preguntar) {
        // The cleaned name must outlive this call: limpio is gone by the time the player answers
        // the popup, and AceptarPopup reads pendiente.
        CopiarAncho(pendiente, limpio, kLongNombre);
        static_cast<void>(
            AbrirPopup(kPopupConfirmacion, 2, "DialogoConfirmacion", "LTEXT_MSG_CREATE_PROFILE"));
        accion = kAccionCrear;
    }
    return false;
}

bool CMenuPerfiles::CrearPerfil(const char16_t* nombre) {
    if (DarServiciosShell()->CrearPerfil(nombre) != 0) {
        return false;
    }
    // The files are listed again before the lines are filled, since RellenarLista reads only the
    // list in memory and would miss the new profile.
    static_cast<void>(ListarFicheros());
    RellenarLista();
    return true;
}

void CMenuPerfiles::BorrarPerfil(const char16_t* nombre) {
    static_cast<void>(DarServiciosShell()->BorrarPerfil(nombre));
    static_cast<void>(ListarFicheros());
    refrescar = true;
}

void CMenuPerfiles::PedirBorrado() {
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    const char16_t* jugador = lista != nullptr ? lista->DarValorLinea(-1) : nullptr;
    if (jugador == nullptr) {
        static_cast<void>(AbrirPopup(kPopupError, 1, "DialogoError", "LTEXT_MSG_FICHERO_NO_EXISTE"));
        VaciarEdicion();
        return;
    }
    // Copied because the name is needed after the popup is answered, when the selection or the
    // lines may have changed.
    CopiarAncho(pendiente, jugador, kLongNombre);
    static_cast<void>(
        AbrirPopup(kPopupConfirmacion, 2, "DialogoConfirmacion", "LTEXT_MSG_DELETE_PROFILE"));
    accion = kAccionBorrar;
}

// Carries out the action noted when the popup was opened. A successful creation leaves the popup
// to the controller's change of menu, a failed one closes it; the default case, which includes the
// error popup, also empties the edit box.
void CMenuPerfiles::AceptarPopup() {
    switch (accion) {
    case kAccionCrear:
        if (CrearPerfil(pendiente)) {
            AvisarControlador(2);
        } else {
            CerrarPopup(-1);
        }
        break;
    case kAccionBorrar:
        CerrarPopup(-1);
        BorrarPerfil(pendiente);
        break;
    default:
        CerrarPopup(-1);
        VaciarEdicion();
        break;
    }
    accion = kAccionNinguna;
}

bool CMenuPerfiles::EventoPopup(const TEventoGUI& evento) {
    const int32_t tipo = DarTipoPopup();
    // Anything but a click while one of this menu's two popup kinds is open is left to the rest of
    // NotificarEvento.
    if ((tipo != kPopupConfirmacion && tipo != kPopupError) || !EsActivacion(evento)) {
        return false;
    }
    if (DeControl(evento, "AceptarDialogo")) {
        AceptarPopup();
        return true;
    }
    if (DeControl(evento, "CancelarDialogo")) {
        CerrarPopup(-1);
        accion = kAccionNinguna;
        return true;
    }
    return false;
}

// The popup is asked first, then the menu's own controls by name; what nobody takes goes to the
// controller, including list events other than an activation with a line selected.
bool CMenuPerfiles::NotificarEvento(const TEventoGUI& evento) {
    if (EventoPopup(evento)) {
        return true;
    }
    const bool click = EsActivacion(evento);
    if (DeControl(evento, "CrearPerfil") && click) {
        char16_t limpio[kLongNombre];
        CopiarAncho(pendiente, TextoEdicion(), kLongNombre);
        LimpiarTextoAncho(limpio, pendiente, false);
        // A name of which nothing remains after cleaning, such as an empty one, creates nothing
        // and empties the box.
        if (limpio[0] == u'\0') {
            VaciarEdicion();
        } else if (CrearPerfil(limpio)) {
            AvisarControlador(2);
        }
        return true;
    }
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    const char16_t* seleccionada = lista != nullptr ? lista->DarTextoLinea(-1) : nullptr;
    if (DeControl(evento, "UsarPerfil") && click) {
        if (seleccionada != nullptr && UsarPerfil(seleccionada, false)) AvisarControlador(2);
        return true;
    }
    // Every event of the box ends in ReglaCrear, so the create button follows the typing; only the
    // accept event tries to use the name.
    if (DeControl(evento, kEdicion)) {
        if (evento.tipo == kEventoAceptar && UsarPerfil(TextoEdicion(), true)) {
            AvisarControlador(2);
        }
        ReglaCrear();
        return true;
    }
    if (DeControl(evento, "Borrar") && click) {
        PedirBorrado();
        return true;
    }
    if (DeControl(evento, kLista) && evento.valor == kListaActivada && seleccionada != nullptr) {
        if (UsarPerfil(seleccionada, false)) AvisarControlador(2);
        return true;
    }
    return PasarAlControlador(evento);
}
