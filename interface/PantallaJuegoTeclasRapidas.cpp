// The letter hotkeys of the game screen: the same actions as the order buttons of the same code,
// without the buttons' own checks, and the entries run by name.
#include <cstring>

#include "interface/InterfazJuego.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaJuego.h"
#include "interface/SeleccionOrden.h"
#include "interface/TeclaRapida.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "platform/Window.h"

namespace {

// The hotkeys that arm an order for the selected troops: the button's code and the mode armed.
struct TTeclaArmada {
    int32_t codigo;
    int32_t modo;
};
constexpr TTeclaArmada kTeclasArmadas[] = {
    {BOTON_ATACAR, ARMADA_ATACAR},     {BOTON_ANDAR, ARMADA_MOVER},
    {BOTON_PATRULLAR, ARMADA_PATRULLAR}, {BOTON_ORIENTAR, ARMADA_ORIENTAR},
    {BOTON_PROTEGER, ARMADA_PROTEGER},
};

// The low word of the key-message word: how many presses it stands for.
constexpr uint32_t kMascaraRepeticiones = 0xFFFF;

bool Es(const TTeclaRapida& entrada, const char* clave) {
    return std::strcmp(entrada.clave, clave) == 0;
}

}  // namespace

void CPantallaJuego::EjecutarTeclaRapida(const TTeclaRapida& entrada, uint32_t datos) {
    if (entrada.codigo < 0) {
        EjecutarTeclaNombrada(entrada, datos);
        return;
    }
    const bool haySeleccion = !interfaz->DarSeleccion().empty();
    if (entrada.codigo == BOTON_REPARAR) {
        if (haySeleccion && interfaz->AlgunaRepara(nullptr)) interfaz->ArmarReparar(true);
        return;
    }
    if (!SinModificador() || !haySeleccion) return;
    for (const TTeclaArmada& armada : kTeclasArmadas) {
        if (armada.codigo != entrada.codigo) continue;
        // A troop itself is selected, not only single soldiers of one.
        if (interfaz->HayTropaSeleccionada()) interfaz->ArmarOrden(armada.modo);
        return;
    }
    CGestorRedJuego* gestor = interfaz->DarGestorRed();
    switch (entrada.codigo) {
        case BOTON_UNIR:
            if (interfaz->ContarTropasDistintas() == 1) {
                interfaz->ArmarOrden(ARMADA_UNIR);
            } else {
                interfaz->UnirDistribuir(ORDEN_UNIR_TROPAS);
            }
            break;
        case BOTON_DISTRIBUIR: interfaz->UnirDistribuir(ORDEN_DISTRIBUIR_TROPAS); break;
        case BOTON_DIVIDIR:
            if (gestor != nullptr) {
                CSeleccionOrden lista(interfaz->DarSeleccion());
                gestor->DarOrdenRomperTropa(false, lista.Lista());
            }
            break;
        case BOTON_MANTENER_POSICION: interfaz->OrdenMantenerPosicion(true); break;
        case BOTON_ACTITUD_DEFENSIVA: interfaz->OrdenCambioActitud(true); break;
        case BOTON_ACTITUD_OFENSIVA: interfaz->OrdenCambioActitud(false); break;
        default: break;
    }
}

// The two selections add to the selection with Shift; every other entry wants no modifier.
void CPantallaJuego::EjecutarTeclaNombrada(const TTeclaRapida& entrada, uint32_t datos) {
    const bool haySeleccion = !interfaz->DarSeleccion().empty();
    const bool seleccionTipo = Es(entrada, "LTEXT_TECLARAPIDA_SELECCION_TIPO");
    if (seleccionTipo || Es(entrada, "LTEXT_TECLARAPIDA_SELECCION_PANTALLA")) {
        if (Tecla(plat::VK_CONTROL) || Tecla(plat::VK_MENU)) return;
        if (seleccionTipo) {
            interfaz->SeleccionarMismosTipos();
        } else {
            interfaz->SeleccionarPropiasEnPantalla();
        }
        return;
    }
    if (!SinModificador()) return;
    if (Es(entrada, "LTEXT_TECLARAPIDA_CREAR_AVISO")) {
        interfaz->ArmarOrden(ARMADA_AVISO);
    } else if (Es(entrada, "LTEXT_TECLARAPIDA_SEGUIMIENTO")) {
        if (haySeleccion) interfaz->SeguirReferencia(false);
    } else if (Es(entrada, "LTEXT_TECLARAPIDA_FORMACION_NEXT")) {
        const bool una = (datos & kMascaraRepeticiones) == 1 &&
                         (datos & plat::kKeyDataWasDown) == 0;
        if (haySeleccion && una) interfaz->OrdenSiguienteFormacion();
    } else {
        const bool lobo = Es(entrada, "LTEXT_TECLARAPIDA_SOLTAR_LOBO");
        if (interfaz->AlgunaConFamiliarLibre(lobo)) {
            interfaz->UsarHabilidad(lobo ? "SOLTAR_FAMILIAR_LOBO" : "SOLTAR_FAMILIAR_HALCON",
                                    false);
        }
    }
}
