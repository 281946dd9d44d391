// The info zone of the info panel: the large icon, the text lines and the icons of what the shown
// troop or structure holds, trains or carries, laid out by the window's size.
#include <cstdio>
#include <string>
#include <vector>

#include "base/TablaTextos.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "gui/StaticGUI.h"
#include "interface/IconoEstructuraInfo.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/RefEnte.h"
#include "interface/ResolverEnte.h"
#include "interface/TextoFormato.h"
#include "structures/Andamio.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Ocupacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The zone's text lines: ST_NORMAL, F_NOFOCUS, F_NOMOUSE.
constexpr uint32_t kFlagsTexto = 0x180001;
// The bits of kFlagsTexto without F_NOMOUSE, so a troop's large icon takes the mouse; a
// structure's is made with kFlagsTexto and does not.
constexpr uint32_t kFlagsIconoTropa = 0x80001;
constexpr int32_t kLadoPequenyo = 32;
constexpr int32_t kLadoGrande = 64;
constexpr int32_t kYIcono = 40;
// A unit type flag: the troop keeps no kill count.
constexpr uint32_t kTipoSinBajas = 0x40000000;
// A foreign structure's carried troops show to a local troop this near.
constexpr float kDistanciaContenido = 5.0f;
constexpr int32_t kMaxTexto = 256;

// One text line of the zone: the control's name and style, and its rectangle (x, y, width, height)
// in the 640 x 480 window and in any other.
struct TLineaZona {
    const char* nombre;
    const char* estilo;
    int32_t pequenya[4];
    int32_t normal[4];
};

// Indexed by the kLinea constants, so the order is fixed: row 0 is the name, row 3 the status, 4
// the kills and 5 the level. An x of 36 or 68 leaves 4 pixels beside a large icon of 32 or 64.
constexpr TLineaZona kLineas[] = {
    {CPantallaInfo::kTextoNombre, "EstiloZonaInfoTextoNombre", {36, 32, 32, 14}, {68, 32, 64, 14}},
    {CPantallaInfo::kTextoVida, "EstiloZonaInfoTextoVida", {36, 46, 64, 12}, {68, 46, 128, 12}},
    {CPantallaInfo::kTextoMana, "EstiloZonaInfoTextoPopulation", {36, 58, 64, 12}, {68, 58, 128, 12}},
    {CPantallaInfo::kTextoEstado, "EstiloZonaInfoTextoStatus", {0, 109, 32, 12}, {0, 108, 64, 12}},
    {CPantallaInfo::kTextoBajas, "EstiloZonaInfoTextoKills", {168, 58, 64, 12}, {200, 58, 128, 12}},
    {CPantallaInfo::kTextoNivel, "EstiloZonaInfoTextoLevel", {36, 70, 64, 12}, {68, 70, 128, 12}},
};

std::u16string Formatear(const char16_t* formato, const std::vector<TValorFormato>& valores) {
    std::u16string texto = FormatearTextoAncho(formato, valores);
    // Leaves at most 255 characters: a text of 300 is cut to its first 255, and one of exactly 256
    // loses its last.
    if (texto.size() >= kMaxTexto) texto.resize(kMaxTexto - 1);
    return texto;
}

std::u16string Texto(const char* clave) {
    return DarTexto(clave);
}

// "name: value / maximum" of the text key.
std::u16string Fraccion(const char* clave, int32_t valor, int32_t maximo) {
    return Formatear(u"%s: %d / %d", {Texto(clave), valor, maximo});
}

std::u16string Cuenta(const char* clave, int32_t valor) {
    return Formatear(u"%s: %d", {Texto(clave), valor});
}

std::u16string Ancho(const char* texto) {
    return std::u16string(texto, texto + std::char_traits<char>::length(texto));
}

}  // namespace

bool CPantallaInfo::DepuracionVista(uint32_t bits) const {
    const CInterfazJuego* interfaz = InterfazDeControl(this);
    IModoJuegoInterfaz* modo = interfaz != nullptr ? interfaz->DarModo() : nullptr;
    const uint32_t flags = modo != nullptr ? modo->DarFlagsDepuracion() : 0;
    // The general switch DEPURACION_ACTIVA must be set along with the bits asked for; a view bit
    // alone gives false. Without an interface or a mode the flags count as 0.
    const uint32_t todos = DEPURACION_ACTIVA | bits;
    return (flags & todos) == todos;
}

CCivilizacion* CPantallaInfo::DarLocal() const {
    const CMundo* mundo = DarMundo();
    return mundo != nullptr ? mundo->DarCivilizacionLocal() : nullptr;
}

// linea must be an index of kLineas, 0 to 5. The rectangle is picked by the window size at this
// moment. If Init fails the line is simply missing, which PonerTextoZona tolerates.
void CPantallaInfo::CrearTexto(int32_t linea) {
    const TLineaZona& datos = kLineas[linea];
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = PantallaPequenya() ? datos.pequenya : datos.normal;
    desc.nombre = datos.nombre;
    desc.id = kIdTextoInfo;
    desc.nombreEstilo = datos.estilo;
    auto* texto = new CStaticGUI;
    if (texto->Init(desc, kFlagsTexto, nullptr) != 0) {
        delete texto;
        return;
    }
    AnyadirHijo(texto);
}

void CPantallaInfo::CrearTextosComunes() {
    // Relies on the name, health, mana and status lines being consecutive, 0 to 3; MostrarTropa
    // adds kills and level for the troops that have them.
    for (int32_t linea = kLineaNombre; linea <= kLineaEstado; linea++) CrearTexto(linea);
}

void CPantallaInfo::PonerTextoZona(const char* nombre, const std::u16string& texto) {
    if (CControlGUI* control = BuscarHijo(nombre)) control->PonerTextoW(texto.c_str());
}

bool CPantallaInfo::CrearIconoGrande(CIconoZonaInfo* icono, int32_t indiceEstilo,
                                     int32_t celdaX, int32_t celdaY, uint32_t flagsIcono,
                                     int32_t id) {
    const int32_t lado = PantallaPequenya() ? kLadoPequenyo : kLadoGrande;
    const int32_t rect[4] = {0, kYIcono, lado, lado};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = kIconoGrande;
    desc.id = kIdIconoInfo;
    desc.nombreEstilo = CPantallaInterfaz::DarNombreEstilo(indiceEstilo);
    desc.texX = celdaX;
    desc.texY = celdaY;
    // An index without a style name is refused before Init is tried. Both failures free the icon
    // that the caller allocated, so callers can pass a fresh one and ignore the result.
    if (desc.nombreEstilo == nullptr || icono->Init(desc, flagsIcono, nullptr) != 0) {
        delete icono;
        return false;
    }
    icono->PonerEnte(id);
    AnyadirHijo(icono);
    return true;
}

CIconoTropa* CPantallaInfo::CrearIconoContenido(const TDefUnidad* definicion, int32_t px,
                                                int32_t py) {
    auto* icono = new CIconoTropa;
    if (icono->Init(definicion, this, kIdIconoContenido, "Icono", true) != 0 ||
        iconosContenido.Anyadir(icono) == nullptr) {
        delete icono;
        return nullptr;
    }
    icono->PonerPosicion(px, py);
    AnyadirHijo(icono);
    return icono;
}

// --- a troop ---

void CPantallaInfo::MostrarTropa(int32_t tipo, int32_t id) {
    // Limpiar goes first, so an id that resolves to no troop leaves an empty zone with
    // enteMostrado at -1.
    Limpiar();
    const CTropa* tropa = ResolverTropa(DarMundo(), TRefEnte{id, tipo});
    const TDefUnidad* definicion = tropa != nullptr ? tropa->DarDefUnidad() : nullptr;
    if (definicion == nullptr) return;
    tipoMostrado = REF_TROPA;
    // The troop's own handle is stored, not id: for REF_SOLDADO the id is a soldier's, while
    // RefrescarTextos looks enteMostrado up as a REF_TROPA.
    enteMostrado = tropa->DarHandle();
    CrearTextosComunes();
    if ((definicion->flags & kTipoSinBajas) == 0) CrearTexto(kLineaBajas);
    // The level line also has an effect elsewhere: AnyadirBotonInfo looks for it and sets the info
    // buttons 10 pixels lower.
    if (definicion->tipoEspecial == ESPECIAL_CENTURION) CrearTexto(kLineaNivel);
    CrearIconoTropa(*tropa);
    if (tropa->DarUnidades().DarNumElementos() > 1) CrearIconosEspeciales(*tropa);
    // Comes after the lines are created, since PonerTextoZona skips missing controls, and fills
    // them at once instead of at the next Actualizar.
    RefrescarTextos();
    const COcupacion* ocupacion = tropa->DarOcupacion();
    if (ocupacion != nullptr && ocupacion->DarNumeroTropas() > 0) MostrarContenido(*ocupacion);
    if (tropa->DarNumEntradasCola() > 0) MostrarTiposUnidad(*tropa);
}

// A lone centurion or medic shows its own unit's picture.
void CPantallaInfo::CrearIconoTropa(const CTropa& tropa) {
    const TDefUnidad* definicion = tropa.DarDefUnidad();
    if (tropa.DarUnidades().DarNumElementos() == 1) {
        // The centurion is tried before the medic; if neither is found, or the unit has no
        // definition, the troop's own definition stays.
        const CUnidad* especial = tropa.DarUnidadEspecial(UNIDAD_CENTURION);
        if (especial == nullptr) especial = tropa.DarUnidadEspecial(UNIDAD_MEDICO);
        if (especial != nullptr && especial->DarDefUnidad() != nullptr) {
            definicion = especial->DarDefUnidad();
        }
    }
    const bool pequenya = PantallaPequenya();
    // The large styles are numbered one further on: an idTexPInfo of 2 gives kPrimerEstiloIcono +
    // 2 in the small window, an idTexPInfoGrande of 2 gives kPrimerEstiloIcono + 3 in the others.
    const int32_t indice = pequenya
                               ? CPantallaInterfaz::kPrimerEstiloIcono + definicion->idTexPInfo
                               : CPantallaInterfaz::kPrimerEstiloIcono + 1 + definicion->idTexPInfoGrande;
    const int32_t* celda = pequenya ? definicion->coordPInfo : definicion->coordPInfoGrande;
    static_cast<void>(CrearIconoGrande(new CIconoTropaInfo, indice, celda[0], celda[1],
                                       kFlagsIconoTropa, tropa.DarHandle()));
}

void CPantallaInfo::CrearIconosEspeciales(const CTropa& tropa) {
    for (const int32_t clase : {UNIDAD_CENTURION, UNIDAD_MEDICO}) {
        const CUnidad* unidad = tropa.DarUnidadEspecial(clase);
        const TDefUnidad* definicion = unidad != nullptr ? unidad->DarDefUnidad() : nullptr;
        if (definicion == nullptr) continue;
        // In the small window the centurion stands at x 37 and the medic at 74, beside the
        // 32-pixel icon; otherwise at 5 and 42, over the 64-pixel one. The medic keeps its place
        // when there is no centurion.
        const int32_t px = 5 + (PantallaPequenya() ? kLadoPequenyo : 0) +
                           (definicion->tipoEspecial == ESPECIAL_MEDICO ? 37 : 0);
        CIconoTropa* icono = CrearIconoContenido(definicion, px, kYIcono);
        if (icono != nullptr) {
            static_cast<void>(icono->AnyadirEntidad(unidad->DarHandle(), TEntradaIcono::kSoldado));
        }
    }
}

void CPantallaInfo::RefrescarTextosTropa(const CTropa& tropa) {
    const TDefUnidad* definicion = tropa.DarDefUnidad();
    if (definicion == nullptr) return;
    const int32_t completas = tropa.DarUnidadesCompletas();
    const CCivilizacion* local = DarLocal();
    // The suffix is added when the troop carries FLAG_TROPA_ESPEJISMO and the local side is
    // hostile to its owner; without a local side it is left out.
    const bool espejismo = (tropa.DarFlags() & FLAG_TROPA_ESPEJISMO) != 0 && local != nullptr &&
                           local->EsHostilA(tropa.DarCivilizacion());
    const std::u16string nombre = Texto(definicion->nombreTraducible);
    const std::u16string sufijo =
        espejismo ? Texto("LTEXT_HABILIDAD_ESPEJISMO_MANEJABLE") : std::u16string();
    // A troop whose full strength is below 2 shows no count; with 7 units left of 10 the name ends
    // in (7/10).
    PonerTextoZona(kTextoNombre,
                   completas < 2 ? Formatear(u"%s %s", {nombre, sufijo})
                                 : Formatear(u"%s %s (%d/%d)",
                                             {nombre, sufijo,
                                              tropa.DarUnidades().DarNumElementos(), completas}));
    int32_t vida = 0, maxima = 0;
    tropa.DarVidaYMaxima(&vida, &maxima);
    PonerTextoZona(kTextoVida, Fraccion("LTEXT_ZONAINFO_HITPOINTS", vida, maxima));
    // The troop's mana is shown as a share per soldier of the full strength, not of the survivors:
    // with 10 at full strength, 450 of 1000 reads 45 / 100. The divisor falls back to 1 when the
    // full strength is 0.
    const int32_t divisor = completas > 0 ? completas : 1;
    PonerTextoZona(kTextoMana, Fraccion("LTEXT_ZONAINFO_STAMINA", tropa.DarMana() / divisor,
                                        tropa.DarManaMaximo() / divisor));
    PonerTextoZona(kTextoBajas, Cuenta("LTEXT_ZONAINFO_KILLS", tropa.DarMuertesCausadas()));
    // An empty text is written when the vision is not blocked, so an earlier notice disappears.
    PonerTextoZona(kTextoEstado, tropa.TieneVisionBloqueada() ? Texto("LTEXT_ZONAINFO_BLINDED")
                                                              : std::u16string());
    const CCivilizacion* civilizacion = tropa.DarCivilizacion();
    if (civilizacion != nullptr && BuscarHijo(kTextoNivel) != nullptr) {
        const int32_t puntos = tropa.DarPuntosCenturion();
        // The text's format gets three values in this order: the level for the points, the points,
        // and the threshold of the next level.
        PonerTextoZona(kTextoNivel,
                       Formatear(::DarTexto("LTEXT_ZONAINFO_LEVEL"),
                                 {civilizacion->NivelPara(puntos), puntos,
                                  civilizacion->UmbralSiguienteNivel(puntos)}));
    }
}

// --- a structure ---

void CPantallaInfo::MostrarEstructura(int32_t id) {
    Limpiar();
    const CEstructura* estructura = ResolverEstructura(DarMundo(), TRefEnte{id, REF_ESTRUCTURA});
    if (estructura == nullptr) return;
    tipoMostrado = REF_ESTRUCTURA;
    enteMostrado = id;
    const bool pequenya = PantallaPequenya();
    int32_t textura = 0, celdaX = 0, celdaY = 0;
    estructura->DarIcono(&textura, &celdaX, &celdaY, pequenya);
    // The large styles for structures start 5 after kPrimerEstiloIcono: texture 2 gives + 2 in the
    // small window and + 7 otherwise.
    const int32_t indice = (pequenya ? CPantallaInterfaz::kPrimerEstiloIcono
                                     : CPantallaInterfaz::kPrimerEstiloIcono + 5) +
                           textura;
    static_cast<void>(CrearIconoGrande(new CIconoEstructuraInfo, indice, celdaX, celdaY,
                                       kFlagsTexto, id));
    CrearTextosComunes();
    const auto* entrenamiento = dynamic_cast<const CEstructuraEntrenamiento*>(estructura);
    const bool vistaTodo = DepuracionVista(DEPURACION_VER_OCULTAS);
    const CCivilizacion* duenyo = estructura->DarCivilizacion();
    const bool propia = duenyo != nullptr && duenyo->EsLocal();
    const int32_t clase = estructura->DarTipoEstructura();
    // The training queue shows for a village or barracks of the local side, or for any village or
    // barracks with the debug view on.
    if (entrenamiento != nullptr && (clase == PUEBLO || clase == BARRACON) &&
        (vistaTodo || propia)) {
        MostrarCola(*entrenamiento);
    }
    RefrescarTextos();
    const COcupacion* ocupacion = estructura->DarOcupacion();
    // Asked once, when the structure is shown: a local troop that comes near later reveals the
    // contents when MostrarEstructura runs again, not through Actualizar, which rewrites just the
    // zone's texts.
    if (ocupacion != nullptr && MuestraContenidoDe(*estructura)) MostrarContenido(*ocupacion);
}

// Own carried troops always show; a foreign structure's only to a local troop close by.
bool CPantallaInfo::MuestraContenidoDe(const CEstructura& estructura) const {
    const CCivilizacion* duenyo = estructura.DarCivilizacion();
    // The debug view is tested before the owner, so it also opens a structure that belongs to
    // nobody.
    if (DepuracionVista(DEPURACION_VER_OCULTAS)) return true;
    if (duenyo == nullptr) return false;
    if (duenyo->EsLocal()) return true;
    CMundo* mundo = DarMundo();
    if (mundo == nullptr) return false;
    const TVector2D centro = estructura.DarPosicion2D();
    const float limite = kDistanciaContenido * kDistanciaContenido;
    for (int32_t i = 0; i < mundo->DarCivilizaciones().DarNumElementos(); i++) {
        CCivilizacion* civilizacion = mundo->DarCivilizaciones()[i];
        if (!civilizacion->EsLocal()) continue;
        for (auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TVector2D punto = nodo->elemento->DarPosicion2D();
            const float dx = punto.x - centro.x, dz = punto.z - centro.z;
            // Squared distances are compared, which avoids a square root: a troop 3 and 4 units
            // away along the axes gives 9 + 16 = 25, equal to the limit, and still counts.
            if (dx * dx + dz * dz <= limite) return true;
        }
    }
    return false;
}

// What a training structure trains names it; else its own given name, else its definition's.
std::u16string CPantallaInfo::NombreEstructura(const CEstructura& estructura) {
    const auto* entrenamiento = dynamic_cast<const CEstructuraEntrenamiento*>(&estructura);
    if (entrenamiento != nullptr && entrenamiento->DarTiposTropa().DarNumElementos() > 0) {
        return Texto(entrenamiento->DarTiposTropa()[0]->nombreTraducible);
    }
    const char16_t* propio = estructura.DarNombreLegible();
    // A name that is present but empty does not count, and the definition's is used.
    if (propio != nullptr && propio[0] != u'\0') return propio;
    const TDefEstructura* definicion = estructura.DarDefEstructura();
    return definicion != nullptr ? Texto(definicion->nombreTraducible) : std::u16string();
}

void CPantallaInfo::RefrescarTextosEstructura(const CEstructura& estructura) {
    const CCivilizacion* local = DarLocal();
    // DarVidaVista and DarHabitantesVistos are asked for this player, -1 when there is no local
    // side; the maximum health does not depend on the player.
    const int32_t jugador = local != nullptr ? local->DarJugador() : -1;
    PonerTextoZona(kTextoNombre, Formatear(u"%s", {NombreEstructura(estructura)}));
    const auto* entrenamiento = dynamic_cast<const CEstructuraEntrenamiento*>(&estructura);
    const int32_t maxima = estructura.DarVidaMaxima();
    PonerTextoZona(kTextoVida,
                   Fraccion("LTEXT_ZONAINFO_HITPOINTS", estructura.DarVidaVista(jugador), maxima));
    const CCivilizacion* duenyo = estructura.DarCivilizacion();
    const bool propia = duenyo != nullptr && duenyo == local;
    const bool vistaTodo = DepuracionVista(DEPURACION_VER_OCULTAS);
    // The mana line is reused by type: builders for a scaffold, inhabitants for a village or
    // barracks. Other types write nothing to it.
    switch (estructura.DarTipoEstructura()) {
    case ANDAMIO:
        PonerTextoZona(kTextoMana, Cuenta("LTEXT_ZONAINFO_BUILDERS",
                                          static_cast<const CAndamio&>(estructura)
                                              .DarNumeroConstructores()));
        break;
    case PUEBLO:
    case BARRACON:
        if (entrenamiento != nullptr &&
            (propia || DepuracionVista(DEPURACION_TERRENO_DESCUBIERTO))) {
            PonerTextoZona(kTextoMana, Cuenta("LTEXT_ZONAINFO_POPULATION",
                                              entrenamiento->DarHabitantesVistos(jugador)));
        }
        if ((duenyo != nullptr && duenyo->EsLocal() && Controlada(estructura)) || vistaTodo) {
            PonerTextoZona(kTextoEstado, Texto("LTEXT_ZONAINFO_CONTROLLED"));
        }
        break;
    case TORRE_DEFENSA: {
        const COcupacion* ocupacion = estructura.DarOcupacion();
        const bool vacia = ocupacion == nullptr || ocupacion->DarNumeroTropas() == 0;
        // An empty foreign tower shows its owner's name; an occupied one, or the local side's own,
        // gets no text here unless the debug view is on.
        if (vistaTodo || (duenyo != nullptr && !duenyo->EsLocal() && vacia)) {
            PonerTextoZona(kTextoEstado,
                           duenyo != nullptr ? Ancho(duenyo->DarNombre()) : std::u16string());
        }
        break;
    }
    default:
        break;
    }
}

// A village is held by a centurion inside; a barracks is its owner's.
bool CPantallaInfo::Controlada(const CEstructura& estructura) {
    if (const auto* pueblo = dynamic_cast<const CPueblo*>(&estructura)) {
        // DarTropaRetenida() gives -1 when no troop holds the village.
        return pueblo->DarTropaRetenida() != -1;
    }
    return estructura.DarCivilizacion() != nullptr;
}

void CPantallaInfo::RefrescarTextos() {
    // The entity is resolved again on each call and no pointer is kept, so for one that has
    // disappeared in the meantime nothing is written and the last texts remain.
    if (enteMostrado == -1) return;
    CMundo* mundo = DarMundo();
    if (tipoMostrado == REF_ESTRUCTURA) {
        const CEstructura* estructura =
            ResolverEstructura(mundo, TRefEnte{enteMostrado, REF_ESTRUCTURA});
        if (estructura != nullptr) RefrescarTextosEstructura(*estructura);
    } else if (const CTropa* tropa = ResolverTropa(mundo, TRefEnte{enteMostrado, REF_TROPA})) {
        RefrescarTextosTropa(*tropa);
    }
}

// --- content icons ---

void CPantallaInfo::MostrarContenido(const COcupacion& ocupacion) {
    CMundo* mundo = DarMundo();
    int32_t numero = 0;
    for (auto* nodo = ocupacion.DarOcupantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const int32_t id = nodo->elemento->idTropa;
        const CTropa* tropa = ResolverTropa(mundo, TRefEnte{id, REF_TROPA});
        if (tropa == nullptr || tropa->DarDefUnidad() == nullptr) continue;
        // numero counts the icons made, not the occupants, so a skipped occupant leaves no gap: of
        // three with the second unresolved, the icons stand at x 101 and 141.
        CIconoTropa* icono = CrearIconoContenido(tropa->DarDefUnidad(), 101 + 40 * numero, 74);
        if (icono == nullptr) continue;
        numero++;
        static_cast<void>(icono->AnyadirEntidad(id, TEntradaIcono::kTropa));
        // Here the highlight follows the marks of the occupation, not iconoSeleccionado, and
        // PonerClave is not called for these icons.
        icono->PonerActivo(ocupacion.EstaMarcada(id));
    }
}

CIconoTropa* CPantallaInfo::CrearIconoLista(const TDefUnidad* definicion, int32_t posicion,
                                            int32_t px, int32_t py, int32_t grupo) {
    if (definicion == nullptr) return nullptr;
    CIconoTropa* icono = CrearIconoContenido(definicion, px, py);
    if (icono == nullptr) return nullptr;
    icono->PonerRetardoTooltip(5);
    icono->PonerClave(kBaseClaveIcono + posicion);
    icono->PonerGrupo(grupo);
    // iconoSeleccionado outlives Limpiar, so after a rebuild the icon at the selected position,
    // such as key 8194 for position 2, is highlighted again.
    if (icono->DarClave() == iconoSeleccionado) icono->PonerActivo(true);
    return icono;
}

void CPantallaInfo::MostrarTiposUnidad(const CTropa& tropa) {
    const bool pequenya = PantallaPequenya();
    for (int32_t i = 0; i < tropa.DarNumEntradasCola(); i++) {
        // Entries are asked for by number, starting at kBaseNumeroColaTropa. A skipped entry
        // leaves a gap, because place and key follow i: entry 2 stands at x 69 + 64 = 133, or at
        // 64 in the small window.
        const TEntradaColaTropa* entrada = tropa.DarEntradaCola(kBaseNumeroColaTropa + i);
        if (entrada == nullptr || entrada->tipo == nullptr) continue;
        static_cast<void>(CrearIconoLista(BuscarDefUnidad(entrada->tipo), i, (pequenya ? 0 : 69) + 32 * i,
                                          pequenya ? 87 : 82, entrada->valor1));
    }
}

void CPantallaInfo::MostrarCola(const CEstructuraEntrenamiento& estructura) {
    const int32_t x0 = PantallaPequenya() ? 0 : 69;
    int32_t i = 0;
    // i advances with the node even when no icon is made, so the key remains the position in the
    // queue, which is what AjustarIconoSeleccionado counts on.
    for (auto* nodo = estructura.DarCola().DarCabeza(); nodo; nodo = nodo->siguiente, i++) {
        const TEntradaEntrenamiento* entrada = nodo->elemento;
        static_cast<void>(CrearIconoLista(entrada->tipo, i, x0 + 32 * i, 74, entrada->grupo));
    }
}
