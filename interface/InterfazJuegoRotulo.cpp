// The hover label: a floating text in the interface's small font over the entity under the
// pointer. Over a troop it names the owner, the troop's type and soldiers and its hit points and
// stands above the troop; over a structure it names the structure and stands at the pointer.
#include <algorithm>
#include <cstdio>
#include <string>

#include "defs/DefUnidad.h"
#include "frontend/Configuracion.h"
#include "gui/ServiciosGUI.h"
#include "interface/InterfazJuego.h"
#include "interface/ResolverEnte.h"
#include "interface/TextoClave.h"
#include "orders/Diplomacia.h"
#include "render/text/EstiloTexto.h"
#include "render/text/Fuente.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Dark see-through box, golden first line: the entity label's own colours.
constexpr uint32_t kColorFondo = 0xB0000000;
constexpr uint32_t kColorMarco = 0xFF707070;
constexpr uint32_t kColorTexto = 0xFFF8CC4B;
// The colours of the type line and of the hit points line.
constexpr const char16_t* kColorTipo = u"\bFFF-";
constexpr const char16_t* kColorVida = u"\b6FB-";
constexpr const char* kClaveEspejismo = "LTEXT_HABILIDAD_ESPEJISMO_MANEJABLE";

// The player who owns the civilization, by the player's name; else the civilization's.
std::u16string NombreDueno(const CCivilizacion* civilizacion) {
    if (civilizacion == nullptr) return u"";
    const TJugador* jugador = DarJugadorDeCivilizacion(civilizacion);
    return jugador != nullptr && jugador->nombre[0] != u'\0' ? jugador->nombre
                                                              : civilizacion->DarNombreAncho();
}

// A mirage troop of the local side or an ally can be told from a real one.
bool EspejismoManejable(const CTropa& tropa, const CMundo* mundo) {
    const CCivilizacion* suya = tropa.DarCivilizacion();
    const CCivilizacion* local = mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
    const bool aliada = suya != nullptr && local != nullptr &&
                        (suya == local || CivilizacionesAliadas(suya, local));
    return (tropa.DarFlags() & FLAG_TROPA_ESPEJISMO) != 0 && aliada;
}

// The type's name, the suffix, and the soldiers alive of a whole troop when it has several.
std::u16string LineaTipo(const CTropa& tropa, const std::u16string& sufijo) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    std::u16string linea = tipo != nullptr ? TextoOClave(tipo->nombreTraducible) : u"";
    if (!sufijo.empty()) linea += u" " + sufijo;
    const int32_t total = tropa.DarUnidadesCompletas();
    if (total >= 2) {
        char cuenta[32];
        std::snprintf(cuenta, sizeof cuenta, " (%d/%d)",
                      int(tropa.DarUnidades().DarNumElementos()), int(total));
        linea += AnchoDeEstrecho(cuenta);
    }
    return linea;
}

std::u16string LineaVida(const CTropa& tropa) {
    int32_t vida = 0;
    int32_t maxima = 0;
    tropa.DarVidaYMaxima(&vida, &maxima);
    char texto[32];
    std::snprintf(texto, sizeof texto, "%d/%d", int(vida), int(maxima));
    return AnchoDeEstrecho(texto);
}

}  // namespace

std::u16string CInterfazJuego::TextoRotuloTropa(CEnte* ente) const {
    const CTropa* tropa = ente != nullptr ? TropaDeEnte(ente) : nullptr;
    if (tropa == nullptr) return u"";
    // A unit of its own name, a hero, is named after its owner.
    const std::u16string nombre = tropa->EsUnidadUnicaConNombre()
                                      ? u" - " + TextoOClave(tropa->DarDefUnidad()->nombreUnidad)
                                      : u"";
    const std::u16string sufijo =
        EspejismoManejable(*tropa, DarMundo()) ? TextoOClave(kClaveEspejismo) : u"";
    return NombreDueno(tropa->DarCivilizacion()) + nombre + u"\n" + kColorTipo +
           LineaTipo(*tropa, sufijo) + u"\n" + kColorVida + LineaVida(*tropa);
}

// A structure is named by its mission's readable name, else by its definition's.
std::u16string CInterfazJuego::TextoRotuloEstructura(const CEstructura& estructura) {
    const char16_t* propio = estructura.DarNombreLegible();
    if (propio != nullptr && propio[0] != u'\0') return propio;
    const TDefEstructura* definicion = estructura.DarDefEstructura();
    return definicion != nullptr ? TextoOClave(definicion->nombreTraducible) : std::u16string();
}

// Posted again each frame: the cursor manager's tooltip is replaced where the anchor now is.
void CInterfazJuego::ActualizarRotuloTropa(CEnte* ente, int32_t x, int32_t y) {
    const auto* estructura =
        ente != nullptr && ente->DarTipo() == TIPO_EA ? static_cast<CEstructura*>(ente) : nullptr;
    std::u16string texto;
    if (!DarConfiguracion()->DISABLE_TOOLTIPS) {
        texto = estructura != nullptr ? TextoRotuloEstructura(*estructura) : TextoRotuloTropa(ente);
    }
    if (texto.empty()) {
        QuitarRotuloTropa();
        return;
    }
    int32_t ancho = 0;
    int32_t alto = 0;
    if (fuente != nullptr) {
        fuente->MedirTextoW(0, 0, nullptr, nullptr, &ancho, &alto, TEstiloTexto{}, texto.c_str());
    }
    IServiciosGUI* gui = DarServiciosGUI();
    idTooltipEnte = gui->PonerTooltip(texto.c_str(), std::max(x + ancho / 2, ancho),
                                      std::max(y, alto), kColorFondo, kColorMarco, kColorTexto);
    gui->PonerFuenteTooltip(fuente);
    refTooltip = estructura != nullptr ? TRefEnte{estructura->DarHandle(), REF_ESTRUCTURA}
                                       : TRefEnte{TropaDeEnte(ente)->DarHandle(), REF_TROPA};
}

void CInterfazJuego::QuitarRotuloTropa() {
    if (idTooltipEnte >= 0) DarServiciosGUI()->QuitarTooltip(idTooltipEnte);
    idTooltipEnte = -1;
    refTooltip = TRefEnte{-1, -1};
}
