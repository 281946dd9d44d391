/*
 * Keeps the weighted lists of troops to protect and to attack, and saves and loads them. A CBando
 * is one side; CParejaBandos joins two of them with option bits, and the group and member pairs
 * add their own fields on top of its Init, Copiar and SerializarBase. Each Serializar both writes
 * and reads, asking the archive for the direction, so the order of its steps is the save format.
 * Troops, zones and definitions are saved as ids or names and, where the pair holds pointers,
 * looked up again on loading, so what they name must exist by then.
 */
#include "ai/strategies/ParejaBandos.h"

#include "ai/analysis/BusquedasEnemigos.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"
#include "world/Zona.h"

namespace {

// Room a saved name is read back into.
constexpr int kTamNombreGuardado = 256;
// The least bytes of a saved entry: a troop entry, a definition entry (weight and an empty
// name), a zone number, a type name, a restricted id.
constexpr int64_t kBytesTropa = 8;
// A weight takes 4 bytes and an empty name at least 1. These sizes are lower bounds for checking a
// count that was read: with 100 bytes left, 30 troop entries would need 240 and are refused. A
// bound set too high would refuse good records.
constexpr int64_t kBytesDefinicion = 5;
constexpr int64_t kBytesZona = 4;
constexpr int64_t kBytesTipo = 1;
constexpr int64_t kBytesRestringida = 4;

// The result is sticky: after the first failure the later steps do nothing and its code stays.
// Callers can therefore chain steps without testing between them.
void Paso(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

// Integers and floats both pass through here as 4 raw bytes, so valor must point to a 4-byte
// field.
void Pasar32(CArchivo* archivo, int* resultado, void* valor) {
    SerializarSiOk32(archivo, nullptr, resultado, valor);
}

// A count: written from the list's, or read and checked against the bytes left.
bool PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    Pasar32(archivo, resultado, cuenta);
    if (*resultado == 0 && !archivo->Escribiendo() &&
        !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
        *resultado = 1;
    }
    // Also false when an earlier step had failed, so the caller's early return hands on that first
    // code.
    return *resultado == 0;
}

void PasarNombre(CArchivo* archivo, int* resultado, char (&nombre)[kTamNombreGuardado]) {
    if (*resultado == 0) {
        *resultado = archivo->SerializarTexto(nombre, kTamNombreGuardado);
    }
}

// A longer name is cut to the buffer, and a null one becomes empty text.
void CopiarNombre(char (&destino)[kTamNombreGuardado], const char* origen) {
    CopiarTextoCortado(destino, sizeof destino, origen ? origen : "");
}

// No world, an unknown id and an entry without a zone all give null, which the loader treats as a
// failure.
CZona* BuscarZona(CMundo* mundo, int32_t id) {
    TEntradaZona* entrada = mundo ? mundo->DarListaZonas().BuscarPorId(id) : nullptr;
    return entrada ? entrada->zona : nullptr;
}

// The live entity of the world's name table; null for none.
CEnte* BuscarEnteConNombre(CMundo* mundo, const char* nombre) {
    // The world must not be null here; CargarPropiedades tests it before the call.
    CMundo::TNodoEnte* nodo = nombre ? mundo->DarNombresEntes().BuscarElemento(nombre) : nullptr;
    return nodo ? nodo->elemento : nullptr;
}

}  // namespace

// --- CBando ---

int CBando::Init() {
    End();
    tropas.Vaciar();
    definiciones.Vaciar();
    activo = true;
    return 0;
}

// Just the flag changes; the entries stay readable until the next Init.
bool CBando::End() {
    const bool estaba = activo;
    activo = false;
    return estaba;
}

// Duplicates are not filtered, and DarPeso stops at the first match, so the earlier weight wins:
// id 7 added with 0.5 and again with 2.0 weighs 0.5.
int32_t CBando::AnyadirTropa(int32_t id, float peso) {
    (void)tropas.Anyadir({id, peso});
    return tropas.DarNumElementos();
}

int32_t CBando::AnyadirDefinicion(const TDefUnidad* definicion, float peso) {
    (void)definiciones.Anyadir({definicion, peso});
    return definiciones.DarNumElementos();
}

void CBando::AnyadirGrupoTipo(const CGrupoTipoTropa* grupo, float peso) {
    if (!grupo) {
        return;
    }
    // The group is expanded to its unit definitions, so the side keeps no link to the group. A
    // unit that is in two added groups counts with the weight of the first.
    for (const auto* nodo = grupo->unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)AnyadirDefinicion(nodo->elemento->unidad, peso);
    }
}

// A troop named by id takes precedence over its kind: with id 12 at 0.2 and its definition at 0.9,
// the troop weighs 0.2.
float CBando::DarPeso(const CTropa* tropa, bool* encontrado) const {
    // Cleared before the first return, so the caller's flag is set on every path. It is what tells
    // an entry of weight 0 from no entry.
    if (encontrado) {
        *encontrado = false;
    }
    if (!tropa) {
        return 0.0f;
    }
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.id == tropa->DarHandle()) {
            if (encontrado) *encontrado = true;
            return nodo->elemento.peso;
        }
    }
    const void* definicion = tropa->DarDefinicion();
    for (const auto* nodo = definiciones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Definitions match by address, not by name, so the entry must point to the very object
        // the troop uses.
        if (nodo->elemento.definicion == definicion) {
            if (encontrado) *encontrado = true;
            return nodo->elemento.peso;
        }
    }
    return 0.0f;
}

void CBando::Copiar(const CBando& otro) {
    // Empties this side before reading the other, so otro must be a different object. The copy
    // ends active even if the other side is not.
    Init();
    for (const auto* nodo = otro.tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)tropas.Anyadir(nodo->elemento);
    }
    for (const auto* nodo = otro.definiciones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)definiciones.Anyadir(nodo->elemento);
    }
}

int CBando::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        Init();
    }
    int resultado = 0;
    Paso(archivo, &resultado);
    // When reading, the lists were just emptied, so this is 0 until the saved count replaces it.
    int32_t cuenta = tropas.DarNumElementos();
    if (!PasarCuenta(archivo, &resultado, &cuenta, kBytesTropa)) {
        return resultado;
    }
    // Null when reading, where it is not used. When writing, the count is the list's own length,
    // so the node is valid on every turn.
    auto* tropa = tropas.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        TPesoTropa entrada = leyendo ? TPesoTropa{0, 0.0f} : tropa->elemento;
        Paso(archivo, &resultado);
        Pasar32(archivo, &resultado, &entrada.id);
        Pasar32(archivo, &resultado, &entrada.peso);
        Paso(archivo, &resultado);
        if (leyendo && resultado == 0 && !tropas.Anyadir(entrada)) resultado = 1;
        if (!leyendo) tropa = tropa->siguiente;
    }
    cuenta = definiciones.DarNumElementos();
    if (!PasarCuenta(archivo, &resultado, &cuenta, kBytesDefinicion)) {
        return resultado;
    }
    auto* definicion = definiciones.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        TPesoDefinicion entrada = leyendo ? TPesoDefinicion{nullptr, 0.0f} : definicion->elemento;
        char nombre[kTamNombreGuardado] = {};
        // A definition is saved by its type name, as its address means nothing in another run.
        if (!leyendo) CopiarNombre(nombre, entrada.definicion ? entrada.definicion->tipo : "");
        Paso(archivo, &resultado);
        Pasar32(archivo, &resultado, &entrada.peso);
        PasarNombre(archivo, &resultado, nombre);
        Paso(archivo, &resultado);
        if (leyendo && resultado == 0) {
            // The definitions must be loaded before the side is read; an unknown name fails the
            // whole load, not just its entry.
            entrada.definicion = BuscarDefUnidad(nombre);
            if (!entrada.definicion || !definiciones.Anyadir(entrada)) resultado = 1;
        }
        if (!leyendo) definicion = definicion->siguiente;
    }
    Paso(archivo, &resultado);
    return resultado;
}

// --- CParejaBandos ---

int CParejaBandos::Init() {
    // End is virtual, so on a group or member pair this runs the override of that class.
    End();
    proteger.Init();
    atacar.Init();
    opciones = 0;
    activa = true;
    return 0;
}

bool CParejaBandos::End() {
    const bool estaba = activa;
    activa = false;
    return estaba;
}

int CParejaBandos::Copiar(const CParejaBandos& otro) {
    // Init is virtual: a derived pair first resets its own fields too. Just the two sides and the
    // options follow, so a group pair copied this way is left without zones, target types or
    // restricted troops. The options come last because Init has set them to defaults.
    const int resultado = Init();
    proteger.Copiar(otro.proteger);
    atacar.Copiar(otro.atacar);
    opciones = otro.opciones;
    return resultado;
}

void CParejaBandos::AnyadirTropaProteger(int32_t id, float peso) {
    // Naming a troop sets the bit; adding definitions or troop types to the protect side does not.
    opciones |= PAREJA_PROTEGE_TROPA;
    (void)proteger.AnyadirTropa(id, peso);
}

// Not virtual, so the derived records can nest this one at their start without calling back into
// themselves.
int CParejaBandos::SerializarBase(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarObjetoSiOk(archivo, contexto, &resultado, &proteger);
    SerializarObjetoSiOk(archivo, contexto, &resultado, &atacar);
    Pasar32(archivo, &resultado, &opciones);
    Paso(archivo, &resultado);
    // The pair becomes active once the whole base record has been read; a failed read leaves the
    // flag as it was.
    if (resultado == 0 && !archivo->Escribiendo()) {
        activa = true;
    }
    return resultado;
}

int CParejaBandos::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBase(archivo, contexto);
}

// --- CParejaBandosGrupo ---

int CParejaBandosGrupo::Init() {
    const int resultado = CParejaBandos::Init();
    zonas.Vaciar();
    tiposObjetivo.Vaciar();
    restringidas.Vaciar();
    fortaleza = -1;
    bitsReserva = 0;
    combateListo = true;
    // Must come after the base Init, which sets the options to 0. The two bits make 0x18: with its
    // empty list, a new pair lets every entity type be targeted.
    opciones |= PAREJA_ZONAS_ATAQUE | PAREJA_TODOS_LOS_TIPOS;
    return resultado;
}

// The base version is named in full, as a plain End here would call itself.
bool CParejaBandosGrupo::End() { return activa && CParejaBandos::End(); }

// The null test matters: RecogerEnemigosEnZonas and Serializar use the stored zones without a
// test. A zone added twice is stored twice.
void CParejaBandosGrupo::AnyadirZonaAtaque(CZona* zona) {
    if (zona) {
        (void)zonas.Anyadir(zona);
    }
}

void CParejaBandosGrupo::AnyadirTipoObjetivo(const char* tipo) {
    if (const char* interno = InternarNombre(tipo)) {
        (void)tiposObjetivo.Anyadir(interno);
    }
}

// The first added type ends the open case, whatever the option bit says. With an empty list and
// the bit cleared, no type passes. In the open case even a null type does, as it is tested later.
bool CParejaBandosGrupo::EsTipoObjetivoPermitido(const char* tipo) const {
    if (tiposObjetivo.DarNumElementos() == 0 && TieneOpcion(PAREJA_TODOS_LOS_TIPOS)) {
        return true;
    }
    return tipo && tiposObjetivo.Buscar(tipo) != nullptr;
}

void CParejaBandosGrupo::AnyadirTropaRestringida(int32_t id) { (void)restringidas.Anyadir(id); }

// The bit, not the number, is what PonerFortaleza adds for readers: it marks the fortress as set.
// The id is stored unchecked.
void CParejaBandosGrupo::PonerFortaleza(int32_t id) {
    fortaleza = id;
    opciones |= PAREJA_FORTALEZA;
}

void CParejaBandosGrupo::PonerParamsDistancia(const TParamsDistancia& nuevos) {
    paramsDistancia = nuevos;
    bitsReserva |= PAREJA_GRUPO_PARAMS_DISTANCIA;
}

// Init already leaves the value true, so the bit is what tells a given TRUE from the default.
void CParejaBandosGrupo::PonerCombateListo(bool valor) {
    combateListo = valor;
    bitsReserva |= PAREJA_GRUPO_COMBATE_LISTO;
}

int32_t CParejaBandosGrupo::RecogerEnemigosEnZonas(CLista<int32_t>* ids,
                                                   const CCivilizacion* propia,
                                                   CMundo* mundo) const {
    if (!ids || !propia || !mundo) {
        return 0;
    }
    int32_t cuenta = 0;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    // The zones are walked one after another, so a troop inside two of them is met twice: the
    // returned count rises by 2 while the list holds its id once.
    for (const auto* zona = zonas.DarCabeza(); zona; zona = zona->siguiente) {
        for (int i = 0; i < civilizaciones.DarNumElementos(); ++i) {
            if (!SonCivilizacionesEnemigas(civilizaciones[i], propia)) {
                continue;
            }
            for (auto* nodo = civilizaciones[i]->DarTropas().DarCabeza(); nodo;
                 nodo = nodo->siguiente) {
                const CTropa* tropa = nodo->elemento;
                // A hit must pass three tests: not a familiar, inside this zone, and an enemy that
                // the civilization can see.
                if (EsTropaFamiliar(tropa) || !zona->elemento->Contiene(tropa->DarPosicion2D()) ||
                    !EsTropaEnemigaVisible(propia, tropa)) {
                    continue;
                }
                // Removes earlier copies, including ids the caller had in the list before the
                // call, so that the last hit stands at the end: with 4, 9 in the list, a new hit
                // on 4 gives 9, 4.
                while (auto* repetido = ids->Buscar(tropa->DarHandle())) {
                    ids->QuitarNodo(repetido);
                }
                (void)ids->Anyadir(tropa->DarHandle());
                ++cuenta;
            }
        }
    }
    return cuenta;
}

int CParejaBandosGrupo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarBase(archivo, contexto);
    }
    // The base record does not touch these lists, so they are emptied here; otherwise the loaded
    // entries would be added to the old ones.
    if (leyendo) {
        zonas.Vaciar();
        tiposObjetivo.Vaciar();
        restringidas.Vaciar();
    }

    int32_t cuenta = zonas.DarNumElementos();
    if (!PasarCuenta(archivo, &resultado, &cuenta, kBytesZona)) {
        return resultado;
    }
    auto* zona = zonas.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        int32_t id = leyendo ? -1 : zona->elemento->DarId();
        Pasar32(archivo, &resultado, &id);
        if (leyendo && resultado == 0) {
            // The world must already have its zones when a pair is loaded; an id without a zone
            // fails the load.
            CZona* encontrada = BuscarZona(contexto->DarMundo(), id);
            if (!encontrada || !zonas.Anyadir(encontrada)) resultado = 1;
        }
        if (!leyendo) zona = zona->siguiente;
    }

    cuenta = tiposObjetivo.DarNumElementos();
    if (!PasarCuenta(archivo, &resultado, &cuenta, kBytesTipo)) {
        return resultado;
    }
    auto* tipo = tiposObjetivo.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        char nombre[kTamNombreGuardado] = {};
        if (!leyendo) CopiarNombre(nombre, tipo->elemento);
        Paso(archivo, &resultado);
        PasarNombre(archivo, &resultado, nombre);
        Paso(archivo, &resultado);
        if (leyendo && resultado == 0) {
            // The buffer dies with this turn, so the list must get the interned pointer.
            // EsTipoObjetivoPermitido also relies on it, since it compares addresses.
            const char* interno = InternarNombre(nombre);
            if (!interno || !tiposObjetivo.Anyadir(interno)) resultado = 1;
        }
        if (!leyendo) tipo = tipo->siguiente;
    }

    cuenta = restringidas.DarNumElementos();
    if (!PasarCuenta(archivo, &resultado, &cuenta, kBytesRestringida)) {
        return resultado;
    }
    auto* restringida = restringidas.DarCabeza();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        int32_t id = leyendo ? -1 : restringida->elemento;
        Pasar32(archivo, &resultado, &id);
        if (leyendo && resultado == 0 && !restringidas.Anyadir(id)) resultado = 1;
        if (!leyendo) restringida = restringida->siguiente;
    }

    // Saved whether set or not: -1 stands for no fortress.
    Pasar32(archivo, &resultado, &fortaleza);
    Pasar32(archivo, &resultado, &bitsReserva);
    if (resultado == 0) {
        // The set is saved as a plain run of 4-byte elements; a struct of 40 bytes would go as 10.
        // TParamsDistancia must therefore hold nothing but such fields, and a field added to it
        // changes the save format.
        resultado = archivo->SerializarBytes(&paramsDistancia, sizeof(float),
                                             int(sizeof paramsDistancia / sizeof(float)));
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&combateListo);
    }
    Paso(archivo, &resultado);
    return resultado;
}

// --- CParejaBandosTropa ---

int CParejaBandosTropa::Init() {
    const int resultado = CParejaBandos::Init();
    punto = CrearVector2D(0.0f, 0.0f);
    maxMovimiento = 0.0f;
    distanciaMaxEnemigo = 0.0f;
    bitsPropios = 0;
    // Added after the base Init has cleared the options: 0x1 and 0x2 make 0x3, so a member pair
    // has the protect bit before a troop is named.
    opciones |= PAREJA_PROTEGE_TROPA | PAREJA_MIEMBRO;
    return resultado;
}

bool CParejaBandosTropa::End() { return activa && CParejaBandos::End(); }

int CParejaBandosTropa::Copiar(const CParejaBandosTropa& otro) {
    // Goes first because it runs this class's Init, which would wipe the fields copied below.
    const int resultado = CParejaBandos::Copiar(otro);
    punto = otro.punto;
    maxMovimiento = otro.maxMovimiento;
    distanciaMaxEnemigo = otro.distanciaMaxEnemigo;
    bitsPropios = otro.bitsPropios;
    return resultado;
}

// The bit tells a given limit of 0 from the 0 that Init leaves.
void CParejaBandosTropa::PonerMaxMovimiento(float valor) {
    maxMovimiento = valor;
    bitsPropios |= PAREJA_TROPA_MOVIMIENTO_LIMITADO;
}

int CParejaBandosTropa::CargarPropiedades(const CTropa* tropa, CMundo* mundo) {
    // Runs before the troop is tested, so a failed call still leaves an empty, active pair and not
    // the old contents.
    Init();
    if (!tropa) {
        return 1;
    }
    for (const auto* nodo = tropa->DarPropiedadesIA().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CPropiedadIA& propiedad = *nodo->elemento;
        const int32_t tipo = propiedad.DarTipo();
        // Decided once per property, so the troop and group cases below share one lambda for both
        // sides.
        const bool proteger =
            tipo == PROPIEDAD_AI_PROTEGER_TROPA || tipo == PROPIEDAD_AI_PROTEGER_GRUPO;
        auto anyadir = [&](int32_t id) {
            if (proteger) {
                AnyadirTropaProteger(id, propiedad.DarValor());
            } else {
                AnyadirTropaAtacar(id, propiedad.DarValor());
            }
        };
        switch (tipo) {
            case PROPIEDAD_AI_PROTEGER_TROPA:
            case PROPIEDAD_AI_ATACAR_TROPA:
                // A name that is not in the world is skipped without an error, unlike in the
                // script keywords, and the remaining properties still load.
                if (const CEnte* ente = mundo ? BuscarEnteConNombre(mundo, propiedad.DarNombre())
                                              : nullptr) {
                    anyadir(ente->DarHandle());
                }
                break;
            case PROPIEDAD_AI_PROTEGER_GRUPO:
            case PROPIEDAD_AI_ATACAR_GRUPO: {
                // Stays empty without a world or a name, so the loop below adds nothing. The
                // members are those of this moment; later changes to the group do not reach the
                // pair.
                CLista<int32_t> ids;
                if (mundo && propiedad.DarNombre()) {
                    mundo->DarTropasDeGrupo(propiedad.DarNombre(), &ids);
                }
                for (const auto* id = ids.DarCabeza(); id; id = id->siguiente) {
                    anyadir(id->elemento);
                }
                break;
            }
            // If the property appears more than once, the last one stands.
            case PROPIEDAD_AI_MAX_MOVIMIENTO: PonerMaxMovimiento(propiedad.DarValor()); break;
            default: break;
        }
    }
    return 0;
}

int CParejaBandosTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarBase(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &punto);
    }
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &maxMovimiento);
    }
    // These steps test the result themselves, so after a failure above they leave their fields
    // alone and its code is returned.
    Pasar32(archivo, &resultado, &distanciaMaxEnemigo);
    Pasar32(archivo, &resultado, &bitsPropios);
    Paso(archivo, &resultado);
    return resultado;
}
