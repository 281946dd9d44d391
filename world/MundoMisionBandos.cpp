// The mission file's sides: civilization blocks with their troop blocks, and the critters. A
// civilization block opens with its *NOMBRE, which names a side the game setup made or a new
// one; its troops are made as their blocks end and skipped silently when their type or formation
// is unknown; a troop the world has no room for fails the block.
#include <cstdio>
#include <new>

#include "base/Mensajes.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "orders/Diplomacia.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/CondicionEnte.h"
#include "troops/Critter.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/BloqueMision.h"
#include "world/Mundo.h"

namespace {

// These ids have meaning only together with the keyword table of their own block: *NOMBRE is 3 in
// a civilization but 28 in a troop, while 6 is *TIPO in both troops and critters. An id must
// therefore be handled by the reader of the block whose table produced it.
enum TClaveCivilizacion : int32_t {
    CIV_NOMBRE = 3,
    CIV_NOMBRE_LEGIBLE = 4,
    CIV_TROPA = 5,
    CIV_COLOR = 19,
    CIV_NEUTRAL = 21,
    CIV_HUMANA = 23,
    CIV_CAMARA = 27,
    CIV_RAZA = 48,
    CIV_MAX_EXPLORADORES = 51,
    CIV_MAX_MEDICOS = 52,
    CIV_JUGADOR_ASOCIADO = 84,
    CIV_EXPERIENCIA_INICIAL = 86,
    CIV_PUNTOS_HONOR_INICIAL = 87,
    CIV_MAX_CENTURIONES = 88,
    CIV_MAX_PCU = 89,
    CIV_MAX_PCT = 90,
};

// A new keyword needs an id above, a row here and a case in LeerValorCivilizacion; without the
// case its id falls into the default there and has no effect.
const TPalabraClave kClavesCivilizacion[] = {
    {CIV_NOMBRE, "*NOMBRE"},
    {CIV_NOMBRE_LEGIBLE, "*NOMBRE_LEGIBLE"},
    {CIV_TROPA, "*TROPA"},
    {CIV_COLOR, "*COLOR"},
    {CIV_HUMANA, "*HUMANA"},
    {CIV_NEUTRAL, "*NEUTRAL"},
    {CIV_CAMARA, "*CAMARA"},
    {CIV_RAZA, "*RAZA"},
    {CIV_MAX_EXPLORADORES, "*MAX_EXPLORADORES"},
    {CIV_MAX_MEDICOS, "*MAX_MEDICOS"},
    {CIV_MAX_CENTURIONES, "*MAX_CENTURIONES"},
    {CIV_JUGADOR_ASOCIADO, "*JUGADOR_ASOCIADO"},
    {CIV_MAX_PCU, "*MAX_PCU"},
    {CIV_MAX_PCT, "*MAX_PCT"},
    {CIV_EXPERIENCIA_INICIAL, "*EXPERIENCIA_INICIAL"},
    {CIV_PUNTOS_HONOR_INICIAL, "*PUNTOS_HONOR_INICIAL"},
};

enum TClaveTropa : int32_t {
    TRP_TIPO = 6,
    TRP_POSICION = 7,
    TRP_ORIENTACION = 9,
    TRP_UNIDADES = 11,
    TRP_FORMACION = 12,
    TRP_NOMBRE = 28,
    TRP_ORDEN_PATRULLAR = 29,
    TRP_ORDEN_PROTEGER_TROPA = 30,
    TRP_ORDEN_RUTA = 31,
    TRP_ORDEN_METER_ESTRUCTURA = 32,
    TRP_ORDEN_ATACAR = 35,
    TRP_ORDEN_PROTEGER_ZONA = 36,
    TRP_ORDEN_ACTITUD_AGRESIVA = 37,
    TRP_NOMBRE_UNIDAD = 46,
    TRP_PROPIEDADES = 55,
    TRP_EXPERIENCIA_INICIAL = 86,
};

// An order keyword added here must also be listed in EsClaveOrden, or TTropaLeida::Leer drops it
// as an unhandled id and the troop gets no start order from it.
const TPalabraClave kClavesTropa[] = {
    {TRP_TIPO, "*TIPO"},
    {TRP_POSICION, "*POSICION"},
    {TRP_ORIENTACION, "*ORIENTACION"},
    {TRP_UNIDADES, "*UNIDADES"},
    {TRP_FORMACION, "*FORMACION"},
    {TRP_NOMBRE, "*NOMBRE"},
    {TRP_ORDEN_PATRULLAR, "*ORDEN_PATRULLAR"},
    {TRP_ORDEN_PROTEGER_TROPA, "*ORDEN_PROTEGER_TROPA"},
    {TRP_ORDEN_RUTA, "*ORDEN_RUTA"},
    {TRP_ORDEN_ATACAR, "*ORDEN_ATACAR"},
    {TRP_ORDEN_PROTEGER_ZONA, "*ORDEN_PROTEGER_ZONA"},
    {TRP_ORDEN_ACTITUD_AGRESIVA, "*ORDEN_ACTITUD_AGRESIVA"},
    {TRP_ORDEN_METER_ESTRUCTURA, "*ORDEN_METER_ESTRUCTURA"},
    {TRP_NOMBRE_UNIDAD, "*NOMBRE_UNIDAD"},
    {TRP_PROPIEDADES, "*PROPIEDADES"},
    {TRP_EXPERIENCIA_INICIAL, "*EXPERIENCIA_INICIAL"},
};

enum TClaveCritter : int32_t {
    CRT_TIPO = 6,
    CRT_POSICION = 7,
    CRT_ORIENTACION = 9,
};

const TPalabraClave kClavesCritter[] = {
    {CRT_TIPO, "*TIPO"},
    {CRT_POSICION, "*POSICION"},
    {CRT_ORIENTACION, "*ORIENTACION"},
};

// Separates the order keywords from the troop's other ones, so that TTropaLeida::Leer can treat
// them alike and let CrearOrdenInicialTropa pick the kind of order.
bool EsClaveOrden(int32_t id) {
    switch (id) {
    case TRP_ORDEN_PATRULLAR:
    case TRP_ORDEN_PROTEGER_TROPA:
    case TRP_ORDEN_RUTA:
    case TRP_ORDEN_METER_ESTRUCTURA:
    case TRP_ORDEN_ATACAR:
    case TRP_ORDEN_PROTEGER_ZONA:
    case TRP_ORDEN_ACTITUD_AGRESIVA: return true;
    default: return false;
    }
}

// The start order of the keyword just read, with the values that follow it; null when out of
// memory or when its values cannot be read.
CCondicionEnte* CrearOrdenInicial(CLectorDatos* lector, const CMapaLogico* mapa) {
    CCondicionEnte* orden = CrearOrdenInicialTropa(lector->DarToken());
    // The values are read by the order itself. A half-read order is closed with End before it is
    // deleted, the same pair of steps the TTropaLeida destructor uses.
    if (orden && orden->Leer(lector, mapa) != 0) {
        orden->End();
        delete orden;
        return nullptr;
    }
    return orden;
}

// Empties a list of owned pointers. The head is fetched anew on each turn, and the element is
// taken out of the node before the node leaves the list, so no removed node is read.
template <class T>
void BorrarLista(CLista<T*>* lista) {
    while (typename CLista<T*>::TNodo* nodo = lista->DarCabeza()) {
        T* elemento = nodo->elemento;
        lista->QuitarNodo(nodo);
        delete elemento;
    }
}

// The text of a key as a side's readable name; the key itself when no texts give one.
void PonerNombreLegible(CCivilizacion* civilizacion, const char* clave) {
    // A missing text and an empty one are treated alike: both fall through to the widened key, so
    // the side does not end up with a blank name because of an empty table entry.
    const char16_t* texto = DarTexto(clave);
    if (texto && texto[0]) {
        civilizacion->PonerNombreAncho(texto);
        return;
    }
    char16_t ancho[kLongitudNombreAnchoCivilizacion];
    civilizacion->PonerNombreAncho(AAnchoN(ancho, clave, kLongitudNombreAnchoCivilizacion));
}

}  // namespace

// What a troop block read, held until the troop is made at its end. It owns the start order and
// the properties until they pass to the world and the troop.
struct CMundo::TTropaLeida {
    TTropaLeida() = default;
    // Frees whatever was not handed over. CompletarTropa clears the order pointer and unlinks each
    // property as it passes them on, so on the normal path there is nothing left here to delete.
    ~TTropaLeida() {
        if (orden) {
            orden->End();
            delete orden;
        }
        BorrarLista(&propiedades);
    }
    // Copying is forbidden because two copies would hold the same order and property pointers and
    // both destructors would delete them.
    TTropaLeida(const TTropaLeida&) = delete;
    TTropaLeida& operator=(const TTropaLeida&) = delete;

    // The words start empty, and an empty first character later means that the keyword was not
    // given: without a type or a formation no troop is made, and without a unit name the first
    // unit keeps the one it has.
    char tipo[kTamPalabraMision] = {};
    char formacion[kTamPalabraMision] = {};
    char nombre[kTamPalabraMision] = {};
    char nombreUnidad[kTamPalabraMision] = {};
    TVector3 posicion{};
    float orientacion = 0.0f;
    int unidades = 0;
    // Zero stands for no starting experience, and CompletarTropa then leaves the unit's experience
    // alone.
    int experiencia = 0;
    // Only the block's first start-order keyword counts.
    bool hayOrden = false;
    CCondicionEnte* orden = nullptr;
    CLista<CPropiedadIA*> propiedades;
    // False once something read could not be kept: the troop is then not made.
    bool memoria = true;

    // Stores the value of one keyword. Apart from start orders and properties, a repeated keyword
    // overwrites the earlier value.
    void Leer(int32_t id, CLectorDatos* lector, const CMapaLogico* mapa);
    void LeerPropiedades(CLectorDatos* lector);
};

void CMundo::TTropaLeida::Leer(int32_t id, CLectorDatos* lector, const CMapaLogico* mapa) {
    switch (id) {
    case TRP_TIPO: LeerPalabraMision(lector, tipo, kTamPalabraMision); break;
    case TRP_POSICION: posicion = LeerPunto3Mision(lector); break;
    case TRP_ORIENTACION: lector->LeerFloat(&orientacion, 0.0f); break;
    case TRP_UNIDADES: lector->LeerEntero(&unidades, 0); break;
    case TRP_FORMACION: LeerPalabraMision(lector, formacion, kTamPalabraMision); break;
    case TRP_NOMBRE: LeerPalabraMision(lector, nombre, kTamPalabraMision); break;
    case TRP_NOMBRE_UNIDAD: LeerPalabraMision(lector, nombreUnidad, kTamPalabraMision); break;
    case TRP_PROPIEDADES: LeerPropiedades(lector); break;
    case TRP_EXPERIENCIA_INICIAL: lector->LeerEntero(&experiencia, 0); break;
    default:
        // A later start order's values are read over with the record.
        if (EsClaveOrden(id) && !hayOrden) {
            // Set before the order is created, so a first order that fails still uses up the
            // troop's one chance. With *ORDEN_RUTA followed by *ORDEN_ATACAR, the route is kept
            // and the attack is ignored.
            hayOrden = true;
            orden = CrearOrdenInicial(lector, mapa);
            // A first order that could not be made is recorded here instead of stopping the block;
            // CompletarTropa reports it at the end and the troop is undone.
            memoria = orden != nullptr;
        }
        break;
    }
}

// Each word up to the next keyword or brace names a property; a word that names none gives none.
void CMundo::TTropaLeida::LeerPropiedades(CLectorDatos* lector) {
    for (;;) {
        char linea[kTamPalabraMision] = {};
        LeerPalabraMision(lector, linea, kTamPalabraMision);
        // An empty word is the end mark: the buffer is cleared on each turn, so it stays empty
        // when there was no further word to read.
        if (!linea[0]) {
            return;
        }
        CPropiedadIA* propiedad = CrearPropiedadIA(linea);
        // A property belongs to the list only once it has been added, so one that the list refuses
        // is deleted here.
        if (propiedad && !propiedades.Anyadir(propiedad)) {
            delete propiedad;
            memoria = false;
        }
    }
}

// --- civilizations ---

int CMundo::LeerBloqueCivilizacion(CLectorDatos* lector) {
    // LeerCivilizacion returns both sides that already existed and ones it has just made. The
    // index lookup tells them apart: a side the world already holds needs nothing more, and a new
    // one is handed to the world, or deleted if the world cannot take it.
    CCivilizacion* civilizacion = LeerCivilizacion(lector);
    if (!civilizacion) {
        return 1;
    }
    if (BuscarCivilizacion(civilizacion->DarIndice())) {
        return 0;
    }
    if (!AnyadirCivilizacion(civilizacion)) {
        delete civilizacion;
        return 1;
    }
    return 0;
}

// Reads one whole block and returns its side, or null on failure. A new side is not yet in the
// world when it is returned; LeerBloqueCivilizacion adds it.
CCivilizacion* CMundo::LeerCivilizacion(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesCivilizacion);
    if (!bloque.Abierto()) {
        return nullptr;
    }
    CCivilizacion* civilizacion = nullptr;
    // Tells whether this call made the side. It decides who may delete it on failure and whether
    // it gets a default readable name, so a side from the game setup keeps both its life and its
    // name.
    bool creada = false;
    bool legible = false;
    // Holds just the troops made by this block, so the closing pass leaves alone those that an
    // existing side already had.
    CLista<CTropa*> tropas;
    int resultado = 0;
    int32_t id;
    while (resultado == 0 && bloque->SiguientePalabraClave(&id)) {
        // Unknown words are passed over even before the name, so the rule about the opening
        // keyword applies to the first known one.
        if (id == kIdPalabraDesconocida) {
            continue;
        }
        if (!civilizacion) {
            // The block must open with the side's name.
            civilizacion = id == CIV_NOMBRE ? AbrirCivilizacion(bloque.Lector(), &creada) : nullptr;
            // If the first known keyword is *COLOR, for example, no side is opened, the result
            // becomes 1 and the loop stops. A later *NOMBRE goes to LeerValorCivilizacion, which
            // ignores it.
            resultado = civilizacion ? 0 : 1;
        } else {
            legible = legible || id == CIV_NOMBRE_LEGIBLE;
            resultado = LeerValorCivilizacion(civilizacion, id, bloque.Lector(), &tropas);
        }
    }
    // The second test catches a block that ended without any known keyword: nothing failed, but
    // there is no side to return.
    if (resultado != 0 || !civilizacion) {
        if (creada) {
            delete civilizacion;
        }
        return nullptr;
    }
    // Done after the whole block because *HUMANA may come after the *TROPA blocks; applied troop
    // by troop, the earlier troops would miss the human side's settings.
    CerrarCivilizacion(civilizacion, tropas);
    // A new side without a readable name of its own shows its name's text.
    if (creada && !legible) {
        PonerNombreLegible(civilizacion, civilizacion->DarNombre());
    }
    AnyadirJugadorDeCivilizacion(civilizacion);
    return civilizacion;
}

// Finds the side by name, or makes it if there is none. The flag tells the caller whether a
// failure later in the block obliges it to delete the side.
CCivilizacion* CMundo::AbrirCivilizacion(CLectorDatos* lector, bool* creada) {
    char nombre[kTamPalabraMision] = {};
    LeerPalabraMision(lector, nombre, kTamPalabraMision);
    if (CCivilizacion* existente = BuscarObjetoPorNombre(nombre)) {
        *creada = false;
        return existente;
    }
    CCivilizacion* civilizacion = NuevaCivilizacion(nombre);
    *creada = civilizacion != nullptr;
    return civilizacion;
}

// Applies one keyword to the side at once, so repeated values overwrite each other in file order.
// Of all the keywords, *TROPA alone can make this return 1 and so fail the block.
int CMundo::LeerValorCivilizacion(CCivilizacion* civilizacion, int32_t id, CLectorDatos* lector,
                                  CLista<CTropa*>* tropas) {
    int valor = 0;
    switch (id) {
    case CIV_TROPA: {
        CTropa* tropa = nullptr;
        if (LeerTropa(civilizacion, lector, &tropa) != 0) {
            return 1;
        }
        // A null troop with a zero result means that the troop was skipped, which is not an error;
        // a troop that was made but cannot be noted in the list is one.
        return !tropa || tropas->Anyadir(tropa) ? 0 : 1;
    }
    case CIV_COLOR:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerIndiceColor(valor);
        break;
    // *HUMANA and *NEUTRAL are bare flags: their presence sets them, no value is read, and leaving
    // them out changes nothing on an existing side.
    case CIV_HUMANA: civilizacion->PonerHumana(true); break;
    case CIV_NEUTRAL: civilizacion->PonerNeutral(true); break;
    case CIV_CAMARA: {
        float punto[2];
        lector->LeerVector2(punto);
        // The cast drops the fraction towards zero, so a camera at 12.7 goes to 12.
        civilizacion->PonerPosicionInicial(static_cast<int32_t>(punto[0]),
                                           static_cast<int32_t>(punto[1]));
        break;
    }
    case CIV_RAZA: {
        char raza[kTamPalabraMision] = {};
        LeerPalabraMision(lector, raza, kTamPalabraMision);
        // An unknown race name leaves the side with the race it already had.
        if (TDefRaza* definicion = BuscarDefRaza(raza)) {
            civilizacion->PonerRaza(definicion);
        }
        break;
    }
    case CIV_MAX_PCU:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerLimitePCU(valor);
        break;
    case CIV_MAX_PCT:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerLimitePCT(valor);
        break;
    case CIV_PUNTOS_HONOR_INICIAL:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerPuntosHonor(valor);
        break;
    case CIV_MAX_EXPLORADORES:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerMaxExploradores(valor);
        break;
    case CIV_MAX_MEDICOS:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerMaxMedicos(valor);
        break;
    case CIV_MAX_CENTURIONES:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerMaxCenturiones(valor);
        break;
    case CIV_EXPERIENCIA_INICIAL:
        lector->LeerEntero(&valor, 0);
        civilizacion->PonerExperiencia(valor);
        break;
    case CIV_JUGADOR_ASOCIADO: {
        char clave[kTamPalabraMision] = {};
        LeerPalabraMision(lector, clave, kTamPalabraMision);
        // The side's player is added before the association is made, since the association is
        // asked for by side. The name passed is the text found for the key, not the key itself.
        AnyadirJugadorDeCivilizacion(civilizacion);
        AsociarCivilizacionAJugador(civilizacion, DarTablaTextos().DarTexto(clave));
        break;
    }
    case CIV_NOMBRE_LEGIBLE: {
        char clave[kTamPalabraMision] = {};
        LeerPalabraMision(lector, clave, kTamPalabraMision);
        PonerNombreLegible(civilizacion, clave);
        break;
    }
    default: break;
    }
    return 0;
}

// A human side's troops start offensive and holding their ground; every soldier learns whether
// it stands in a forest.
void CMundo::CerrarCivilizacion(CCivilizacion* civilizacion, const CLista<CTropa*>& tropas) {
    for (const CLista<CTropa*>::TNodo* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        if (civilizacion->EsHumana()) {
            // A troop may have no brain; it then gets no attitude but is still told to hold its
            // ground.
            if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
                cerebro->PonerActitudOfensiva();
            }
            tropa->MantenerPosicion();
        }
        // Runs for the troops of every side, human or not.
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado();
             it.Siguiente()) {
            it.DarElemento()->ActualizarMarcaBosque();
        }
    }
}

// --- troops ---

int CMundo::LeerTropa(CCivilizacion* civilizacion, CLectorDatos* lector, CTropa** tropa) {
    *tropa = nullptr;
    CBloqueMision bloque(lector, kClavesTropa);
    if (!bloque.Abierto()) {
        // A troop block that does not open counts as a skipped troop, so the civilization block
        // goes on.
        return 0;
    }
    // Lives for the whole call, so each way out of CrearTropaLeida frees what was not handed over.
    TTropaLeida leida;
    int32_t id;
    // The values are gathered first and the troop is made afterwards, because CrearTropa needs
    // type, formation, position and unit count together while the file may give them in any order.
    while (bloque->SiguientePalabraClave(&id)) {
        leida.Leer(id, bloque.Lector(), &mapa);
    }
    return CrearTropaLeida(civilizacion, &leida, tropa);
}

// There are three outcomes: 0 with a troop, 0 with a null troop when it is skipped, and 1 when the
// world could not make it, which fails the whole civilization block.
int CMundo::CrearTropaLeida(CCivilizacion* civilizacion, TTropaLeida* leida, CTropa** tropa) {
    const TDefUnidad* tipo = leida->tipo[0] ? BuscarDefUnidad(leida->tipo) : nullptr;
    if (!tipo || !leida->formacion[0] || !BuscarDefFormacion(leida->formacion)) {
        return 0;
    }
    // A neutral machine left with fewer than two soldiers has no crew to man it.
    const bool sinDotacion = civilizacion && civilizacion->EsNeutral() && leida->unidades < 2;
    // For a machine on a neutral side, 1 unit gives no crew and 2 units give one. On a side that
    // is not neutral, or with no side at all, the unit count does not matter and a machine gets
    // its crew.
    const bool tripulacion = tipo->tipoEspecial == ESPECIAL_MAQUINA && !sinDotacion;
    CTropa* creada = CrearTropa(civilizacion, leida->orientacion, leida->posicion,
                                leida->unidades, leida->tipo, leida->formacion, tripulacion);
    if (!creada) {
        // The fixed part of the message takes 26 characters, so the extra 64 leave room for the
        // longest type word and the terminator.
        char texto[kTamPalabraMision + 64];
        std::snprintf(texto, sizeof(texto), "No se pudo crear la tropa %s", leida->tipo);
        MostrarMensaje(texto, "Error", kMensajeAviso);
        return 1;
    }
    // A troop that cannot be completed is taken out of the world again and reported as skipped.
    // The output pointer is still null at this point, so the caller does not see the destroyed
    // troop.
    if (!CompletarTropa(creada, leida)) {
        DestruirTropa(creada);
        return 0;
    }
    *tropa = creada;
    return 0;
}

// Gives the new troop the rest of what was read and moves ownership piece by piece. On false the
// caller must destroy the troop; pieces not yet moved stay with the record, whose destructor frees
// them.
bool CMundo::CompletarTropa(CTropa* tropa, TTropaLeida* leida) {
    tropa->PonerNombre(leida->nombre);
    if (CUnidad* primera = tropa->DarUnidad(0); primera && leida->nombreUnidad[0]) {
        primera->PonerNombre(leida->nombreUnidad);
    }
    tropa->LlenarMana();
    if (leida->orden) {
        // The order was read before the troop existed, so its handle can be filled in only now,
        // and it must be in place before the order joins the world's list.
        leida->orden->PonerIdTropa(tropa->DarHandle());
        if (!ordenesIniciales.Anyadir(leida->orden)) {
            return false;
        }
        // The world's list holds the order from here on; without this line the record's destructor
        // would delete it under the list.
        leida->orden = nullptr;
    }
    while (CLista<CPropiedadIA*>::TNodo* nodo = leida->propiedades.DarCabeza()) {
        if (!tropa->AnyadirPropiedadIA(nodo->elemento)) {
            return false;
        }
        // Unlinked only after the troop has accepted the property. If it refuses, the node stays
        // in the record's list and the property is deleted with it.
        leida->propiedades.QuitarNodo(nodo);
    }
    CUnidad* primera = tropa->DarUnidad(0);
    // The experience goes to the first unit, and only if that is a centurion; for other troops
    // *EXPERIENCIA_INICIAL has no effect.
    if (leida->experiencia != 0 && primera && primera->EsCenturion()) {
        primera->PonerExperiencia(leida->experiencia);
    }
    return leida->memoria;
}

// --- critters ---

int CMundo::LeerCritter(CLectorDatos* lector) {
    CBloqueMision bloque(lector, kClavesCritter);
    if (!bloque.Abierto()) {
        return 1;
    }
    char tipo[kTamPalabraMision] = {};
    TVector3 posicion{};
    float orientacion = 0.0f;
    int32_t id;
    while (bloque->SiguientePalabraClave(&id)) {
        switch (id) {
        case CRT_TIPO: LeerPalabraMision(bloque.Lector(), tipo, kTamPalabraMision); break;
        case CRT_POSICION: posicion = LeerPunto3Mision(bloque.Lector()); break;
        case CRT_ORIENTACION: bloque->LeerFloat(&orientacion, 0.0f); break;
        default: break;
        }
    }
    if (!tipo[0]) {
        return 1;
    }
    auto* critter = new (std::nothrow) CCritter;
    // The order of the tests matters: the critter is set up before it joins the list, so the list
    // gets no critter whose Init failed. In all three failures it is still owned here, and
    // deleting a null pointer does nothing.
    if (!critter || critter->Init(tipo, posicion, orientacion, this) != 0 ||
        !critters.Anyadir(critter)) {
        delete critter;
        return 1;
    }
    return 0;
}
