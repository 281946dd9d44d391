/*
 * Lists the mission files found when the window is set up and starts the chosen one as a mission
 * outside the campaign. Init gathers the paths once into ficheros, and each Activar refills the
 * list box from them, so files added meanwhile do not show. A line displays the bare file name but
 * carries the full path as its value. Empezar takes the path from there and writes the settings
 * before it asks the shell to change mode.
 */
#include "frontend/MenuCargarConfig.h"

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/ListBoxGUI.h"

namespace {

constexpr const char* kLista = "ListaFicheros";

}  // namespace

CMenuCargarConfig::~CMenuCargarConfig() {
    LiberarListaFicheros(ficheros);
}

int32_t CMenuCargarConfig::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                                uint32_t flags, const char* parametros) {
    // A second Init on the same object starts from an empty list, not from the paths of the
    // earlier search.
    LiberarListaFicheros(ficheros);
    if (CVentanaGUI::Init(gestor, desc, flags, parametros) != 0 ||
        BuscarFicheros(kPatron, ficheros) != 0) {
        return 1;
    }
    return 0;
}

void CMenuCargarConfig::End() {
    LiberarListaFicheros(ficheros);
    CVentanaGUI::End();
}

void CMenuCargarConfig::Activar() {
    CConfiguracion* config = DarConfiguracion();
    config->LiberarJugadoresPartida();
    auto* lista = Hijo<CListBoxGUI>(kLista);
    if (lista == nullptr) {
        return;
    }
    lista->Vaciar();
    int32_t elegida = -1;
    for (CIteradorLista<char*> it(&ficheros); !it.Terminado(); it.Siguiente()) {
        const char* ruta = it.DarElemento();
        char16_t valor[CConfiguracion::kLongTexto];
        char16_t texto[CConfiguracion::kLongTexto];
        AAnchoN(valor, ruta, CConfiguracion::kLongTexto);
        AAnchoN(texto, DarNombreFichero(ruta), CConfiguracion::kLongTexto);
        if (CompararSinMayusculas(ruta, config->FASE_SP) == 0) {
            elegida = lista->DarNumLineas();
        }
        lista->AnyadirLinea(CrearLineaListBox(texto, valor, 0));
    }
    lista->Seleccionar(elegida, true);
}

void CMenuCargarConfig::Empezar() {
    const auto* lista = Hijo<CListBoxGUI>(kLista);
    // Index -1 stands for the selected line; with nothing selected, or no list box, nothing
    // starts.
    const char16_t* valor = lista != nullptr ? lista->DarValorLinea(-1) : nullptr;
    if (valor == nullptr || valor[0] == u'\0') {
        return;
    }
    CConfiguracion* config = DarConfiguracion();
    AEstrechoN(config->FASE, valor, CConfiguracion::kLongTexto);
    // FASE_SP remembers the choice, so the next Activar can select the same line.
    CopiarTextoCortado(config->FASE_SP, sizeof(config->FASE_SP), config->FASE);
    config->TipoPartida = kPartidaMision;
    // Left set, it would still name the campaign mission chosen earlier.
    config->MisionCampanya = nullptr;
    IServiciosShell* shell = DarServiciosShell();
    shell->PonerDescartarRetraso(true);
    shell->CambiarModoAplicacion(1);
}

bool CMenuCargarConfig::NotificarEvento(const TEventoGUI& evento) {
    if (DeControl(evento, "Salir")) {
        return PasarAlControlador(evento);
    }
    if ((DeControl(evento, kLista) && evento.valor == kListaActivada) ||
        (DeControl(evento, "Aceptar") && EsActivacion(evento))) {
        Empezar();
        return true;
    }
    return PasarAlControlador(evento);
}
