/*
 * Saves and loads the things a saved game cannot store as pointers: references become an id, an
 * index or a name on writing and are looked up again on loading. The same routines serve both
 * directions, with the archive's mode choosing the branch, so the order of archive calls is the
 * format and must match on both sides. Errors travel in a shared word that is zero while all goes
 * well; once it is set, the references, texts and obstacles that follow are skipped, which lets
 * callers chain them without tests. Loaded references resolve against objects that already exist,
 * so entities, routes and walls must be loaded before whatever refers to them.
 */
#include "world/ContextoSerializacion.h"

#include <cstring>
#include <new>
#include <string>

#include "ai/analysis/RegistroRutas.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "base/GestorMemoria.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefPueblo.h"
#include "defs/DefRaza.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/SegmentoMuralla.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Where the structures' models with memory are read from.
constexpr const char* kCarpetaObjetosMemoria = ".\\OBJ\\";

// The buffer a name is read back into; it holds the longest text the archive stores.
constexpr int kTamNombreLeido = 256;
static_assert(kTamNombreLeido > kLongitudMaximaTexto);

// Runs a saver's body as one block: a block step before it and, when all went well, after it.
template <class FCuerpo>
void EnBloque(CArchivo* archivo, int* resultado, FCuerpo cuerpo) {
    // An error already in the word skips the whole block, its block steps included, so chained
    // calls leave the archive where the first failure occurred.
    if (*resultado != 0) {
        return;
    }
    *resultado = SaltarBloqueArchivo(archivo);
    if (*resultado == 0) {
        cuerpo();
    }
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

// A failure: the member loads as null and the error word holds 1.
template <class T>
void Fallar(CArchivo* archivo, int* resultado, T** miembro) {
    // When writing, the member belongs to the running game, so a failed save must leave it as it
    // is.
    if (!archivo->Escribiendo()) {
        *miembro = nullptr;
    }
    *resultado = 1;
}

// The presence byte: written, or read into presente. On a read of 0 the member becomes null.
// False when nothing follows (absent, or the archive failed with the error left).
template <class T>
bool PasarPresencia(CArchivo* archivo, int* resultado, T** miembro, bool presente) {
    // On loading, the value passed in is overwritten by the byte read, so what the caller gives
    // matters only when writing.
    if (archivo->SerializarBool(&presente) != 0) {
        Fallar(archivo, resultado, miembro);
        return false;
    }
    if (!presente && !archivo->Escribiendo()) {
        *miembro = nullptr;
    }
    // Both absence and an archive failure come back as false, so callers just return; the error
    // word tells the two apart.
    return presente;
}

// Stores what a loaded key resolved to; nothing found is a failure.
template <class T, class TEncontrado>
void Resolver(int* resultado, T** miembro, TEncontrado* encontrado) {
    *miembro = encontrado;
    // A key was stored because the object existed at the time of saving, so finding nothing on
    // loading is an error and not an absent reference.
    if (!encontrado) {
        *resultado = 1;
    }
}

// A reference by a 32-bit key: clave gives the member's key when writing, buscar the object of a
// loaded key (null: none).
template <class T, class FClave, class FBuscar>
void PasarRefClave(CArchivo* archivo, int* resultado, T** miembro, FClave clave, FBuscar buscar) {
    if (*resultado != 0) {
        return;
    }
    if (!PasarPresencia(archivo, resultado, miembro, archivo->Escribiendo() && *miembro)) {
        return;
    }
    // The key is asked for only in writing mode, where the presence step has already ruled out a
    // null member; -1 is a mere placeholder for the read.
    int32_t valor = archivo->Escribiendo() ? clave(*miembro) : -1;
    if (archivo->SerializarEntero32(&valor) != 0) {
        Fallar(archivo, resultado, miembro);
    } else if (!archivo->Escribiendo()) {
        Resolver(resultado, miembro, buscar(valor));
    }
}

// A text of the archive: written as it stands, or read into the buffer (kTamNombreLeido).
bool PasarNombre(CArchivo* archivo, const char* escrito, char* leido) {
    // Each direction uses one of the two texts, so a loading caller may pass null as escrito and a
    // writing one leaves leido untouched.
    return archivo->Escribiendo() ? archivo->EscribirTexto(escrito) == 0
                                  : archivo->SerializarTexto(leido, kTamNombreLeido) == 0;
}

// A reference by name, as one block: nombre gives the member's name when writing, buscar the
// object of a loaded name. A reference whose owner is missing is written as absent.
template <class T, class FNombre, class FBuscar>
void PasarRefNombre(CArchivo* archivo, int* resultado, T** miembro, FNombre nombre,
                    FBuscar buscar, bool conDuenyo = true) {
    EnBloque(archivo, resultado, [&] {
        // A member whose owner is missing goes out as a 0 byte, and loading then gives null
        // without an error.
        bool presente = archivo->Escribiendo() && *miembro && conDuenyo;
        if (!PasarPresencia(archivo, resultado, miembro, presente)) {
            return;
        }
        char leido[kTamNombreLeido] = {};
        if (!PasarNombre(archivo, archivo->Escribiendo() ? nombre(*miembro) : nullptr, leido)) {
            Fallar(archivo, resultado, miembro);
        } else if (!archivo->Escribiendo()) {
            // The buffer leido ends with this block, so buscar must return something that does not
            // point into it.
            Resolver(resultado, miembro, buscar(leido));
        }
    });
}

CEnte* BuscarEnte(CMundo* mundo, int32_t id) {
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

// The type is checked before the cast, so an id that now belongs to another kind of entity gives
// null and not a wrong pointer.
CTropa* BuscarTropa(CMundo* mundo, int32_t id) {
    CEnte* ente = BuscarEnte(mundo, id);
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// Soldiers and critters alike.
CUnidad* BuscarUnidad(CMundo* mundo, int32_t id) {
    CEnte* ente = BuscarEnte(mundo, id);
    bool esUnidad = ente && (ente->DarTipo() == TIPO_UNIDAD || ente->DarTipo() == TIPO_CRITTER);
    return esUnidad ? static_cast<CUnidad*>(ente) : nullptr;
}

int32_t DarHandleEnte(const CEnte* ente) {
    return ente->DarHandle();
}

// A count of the archive: written from cuenta, or read and checked against the bytes left for
// items of at least bytesPorElemento bytes. False, with the error left, when it cannot go on.
bool PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    // Without the check on loading, a damaged count could start a loop or an allocation far larger
    // than the data. A count of 1000 ids at 4 bytes each, for instance, needs 4000 bytes still
    // unread.
    if (archivo->SerializarEntero32(cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, *cuenta, bytesPorElemento))) {
        *resultado = 1;
        return false;
    }
    return true;
}

// A growable array of definition references: a count, then one reference each.
template <class T, class FSaver>
void PasarVectorRefs(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                     CVectorDinamico<T*>* vector, FSaver saver) {
    if (!EmpezarVector(archivo, resultado, vector)) {
        return;
    }
    int32_t cuenta = vector->DarNumElementos();
    // One byte per item is the least a reference can take, its presence byte.
    if (!PasarCuenta(archivo, resultado, &cuenta, 1)) {
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        T* definicion = archivo->Escribiendo() ? (*vector)[i] : nullptr;
        saver(archivo, contexto, resultado, &definicion);
        // An absent reference is inserted as null, so the entries after it keep their index.
        if (*resultado == 0 && !archivo->Escribiendo() && vector->Insertar(definicion, i) != 0) {
            *resultado = 1;
        }
    }
}

// A heap text of units of T: presence, length (i32) and the units. Loading replaces (and frees)
// the member's text: with a terminated copy, or with null when absent or on a failure.
template <class T>
void PasarTextoMemoria(CArchivo* archivo, int* resultado, T** texto) {
    if (!archivo->Escribiendo()) {
        // Freed before reading, so the member must hold null or a text from the same allocator;
        // one left uninitialised would break here.
        Liberar(*texto);
        *texto = nullptr;
    }
    if (!PasarPresencia(archivo, resultado, texto, archivo->Escribiendo() && *texto)) {
        return;
    }
    // The length counts units without the terminator: a char16_t text of 5 units is stored as 5
    // and then 10 bytes.
    int32_t longitud =
        archivo->Escribiendo() ? static_cast<int32_t>(std::char_traits<T>::length(*texto)) : 0;
    if (!PasarCuenta(archivo, resultado, &longitud, sizeof(T))) {
        return;
    }
    if (archivo->Escribiendo()) {
        // An empty text stops after its length 0, and loads as an allocated empty text, distinct
        // from an absent one, which loads as null.
        if (longitud > 0 && archivo->SerializarBytes(*texto, sizeof(T), longitud) != 0) {
            *resultado = 1;
        }
        return;
    }
    // The extra unit holds the terminator, which is not in the archive; widening to size_t comes
    // first so that adding one cannot overflow the 32-bit length.
    auto* leido = static_cast<T*>(Reservar((static_cast<size_t>(longitud) + 1) * sizeof(T)));
    if (!leido || (longitud > 0 && archivo->SerializarBytes(leido, sizeof(T), longitud) != 0)) {
        // The new text reaches the member only when complete; until then *texto keeps the null set
        // above, so a failure leaves no half-read text.
        Liberar(leido);
        *resultado = 1;
        return;
    }
    leido[longitud] = 0;
    *texto = leido;
}

// One text of a text list: its length, then the text with its terminator.
void PasarTextoLista(CArchivo* archivo, int* resultado, char** texto) {
    int32_t longitud = archivo->Escribiendo() ? static_cast<int32_t>(std::strlen(*texto)) : 0;
    // The text's stored form keeps its length + 1 in one byte: a longer text cannot be kept.
    if (longitud > kLongitudMaximaTexto || !PasarCuenta(archivo, resultado, &longitud, 1)) {
        *resultado = 1;
        return;
    }
    // The size passed counts the terminator: a text of 4 characters goes through with 5 in both
    // directions.
    if (archivo->Escribiendo()) {
        *resultado = archivo->SerializarTexto(*texto, longitud + 1) != 0 ? 1 : 0;
        return;
    }
    auto* leido = static_cast<char*>(Reservar(static_cast<size_t>(longitud) + 1));
    if (!leido) {
        *resultado = 1;
        return;
    }
    std::memset(leido, 0, static_cast<size_t>(longitud) + 1);
    if (archivo->SerializarTexto(leido, longitud + 1) != 0) {
        Liberar(leido);
        *resultado = 1;
        return;
    }
    leido[longitud] = '\0';
    *texto = leido;
}

// A list of references by id: a count, then per entry its id (-1 for an empty entry). Loading
// empties the list first; resolver turns an id into its entry and says whether that is no failure.
template <class T, class FId, class FResolver>
void PasarListaIds(CArchivo* archivo, int* resultado, CLista<T*>* lista, FId id,
                   FResolver resolver) {
    if (*resultado != 0) {
        return;
    }
    if (!lista) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo()) {
        lista->Init();
    }
    int32_t cuenta = lista->DarNumElementos();
    if (!PasarCuenta(archivo, resultado, &cuenta, sizeof(int32_t))) {
        return;
    }
    TNodoLista<T*>* nodo = lista->DarCabeza();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        int32_t valor = -1;
        if (archivo->Escribiendo()) {
            valor = id(nodo->elemento);
            nodo = nodo->siguiente;
        }
        T* elemento = nullptr;
        // The resolver decides whether a missing object matters: if it accepts, a null entry is
        // added and the others keep their places; if it refuses, the load ends here.
        if (archivo->SerializarEntero32(&valor) != 0 ||
            (!archivo->Escribiendo() &&
             (!resolver(valor, &elemento) || !lista->Anyadir(elemento)))) {
            *resultado = 1;
        }
    }
}

}  // namespace

// --- entities ---

void SerializarRefTropa(CArchivo* archivo, CContextoSerializacion*, int* resultado, CTropa** tropa,
                        CMundo* mundo) {
    // A single reference is stricter than the list of troops: a stored id that no longer finds a
    // troop fails the load.
    PasarRefClave(archivo, resultado, tropa, DarHandleEnte,
                  [mundo](int32_t id) { return BuscarTropa(mundo, id); });
}

void SerializarRefUnidad(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                         CUnidad** unidad, CMundo* mundo) {
    PasarRefClave(archivo, resultado, unidad, DarHandleEnte,
                  [mundo](int32_t id) { return BuscarUnidad(mundo, id); });
}

void SerializarListaRefTropas(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                              CLista<CTropa*>* lista, CMundo* mundo) {
    // A troop gone since the save leaves an empty entry.
    PasarListaIds(
        archivo, resultado, lista, [](const CTropa* t) { return t ? t->DarHandle() : -1; },
        [mundo](int32_t id, CTropa** tropa) {
            *tropa = BuscarTropa(mundo, id);
            return true;
        });
}

// --- models with memory ---

void SerializarRefObjetoConMemoria(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                   int32_t* idObjeto, CMundo* mundo, const char* modelo) {
    if (*resultado != 0) {
        return;
    }
    // The id itself is not stored: on loading the scenery creates a new object and gives its id,
    // and only the shown object's index is carried over.
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    IObjetoGraficoConMemoria* objeto = escenario && archivo->Escribiendo() && *idObjeto != -1
                                           ? escenario->BuscarObjetoConMemoria(*idObjeto)
                                           : nullptr;
    // An id of -1, an id the scenery does not find or a world without scenery is saved as absent,
    // and the index is then left out.
    bool presente = objeto != nullptr;
    int32_t indice = objeto ? objeto->DarObjeto() : 0;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarEntero32(&indice) != 0)) {
        *resultado = 1;
        return;
    }
    // The bytes are read before the scenery is needed, so a world without one stays in step with
    // the archive and just gets the id -1.
    if (archivo->Escribiendo()) {
        return;
    }
    *idObjeto = presente && escenario && modelo
                    ? escenario->CrearObjetoConMemoria(kCarpetaObjetosMemoria, modelo, false)
                    : -1;
    objeto = *idObjeto != -1 ? escenario->BuscarObjetoConMemoria(*idObjeto) : nullptr;
    if (objeto) {
        objeto->PonerObjeto(indice);
    }
}

// --- script handles ---

void SerializarRefHandle(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                         CHandle** handle) {
    PasarRefClave(
        archivo, resultado, handle, [](const CHandle* h) { return h->DarNumero(); },
        [contexto](int32_t numero) {
            // A handle needs the script environment of the context; without it a stored number
            // resolves to null and the load fails.
            const CEntornoScriptJuego* entorno = contexto ? contexto->DarEntornoScript() : nullptr;
            return entorno ? entorno->BuscarHandle(numero) : nullptr;
        });
}

// --- the CPU brain's objectives ---

void SerializarListaRefEnteCerebro(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                   CLista<CObjetivo*>* lista, CCerebroIA* cerebro) {
    // An entry that no longer resolves breaks the brain's lists: the load fails.
    PasarListaIds(
        archivo, resultado, lista, [](const CObjetivo* o) { return o ? o->DarId() : -1; },
        [cerebro](int32_t id, CObjetivo** objetivo) {
            *objetivo = cerebro ? cerebro->BuscarObjetivo(id) : nullptr;
            // Unlike the troop list, a null here is refused, so the loaded list has no empty
            // entries.
            return *objetivo != nullptr;
        });
}

// --- routes ---

namespace {

// Route ids are looked up in the world's route registry, so it must hold the routes before
// anything that refers to them is loaded.
CRuta* BuscarRuta(CMundo* mundo, int32_t id) {
    CRegistroRutas* registro = mundo ? mundo->DarRegistroRutas() : nullptr;
    return registro ? registro->BuscarRutaPorId(id) : nullptr;
}

// Accepts null because the list saver also calls it for empty entries, which it stores as -1.
int32_t DarIdRuta(const CRuta* ruta) {
    return ruta ? ruta->DarId() : -1;
}

}  // namespace

void SerializarRefRuta(CArchivo* archivo, CContextoSerializacion*, int* resultado, CRuta** ruta,
                       CMundo* mundo) {
    PasarRefClave(archivo, resultado, ruta, DarIdRuta,
                  [mundo](int32_t id) { return BuscarRuta(mundo, id); });
}

void SerializarListaRefRutas(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                             CLista<CRuta*>* lista, CMundo* mundo) {
    PasarListaIds(archivo, resultado, lista, DarIdRuta, [mundo](int32_t id, CRuta** ruta) {
        *ruta = id == -1 ? nullptr : BuscarRuta(mundo, id);
        // An entry saved empty comes back empty, while an id that names no route fails the load;
        // -1 keeps the two apart.
        return id == -1 || *ruta;
    });
}

void SerializarRefCivilizacion(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                               CCivilizacion** civilizacion, CMundo* mundo) {
    PasarRefClave(
        archivo, resultado, civilizacion, [](const CCivilizacion* c) { return c->DarIndice(); },
        [mundo](int32_t id) { return mundo ? mundo->BuscarCivilizacion(id) : nullptr; });
}

// --- walls and fortresses ---

void SerializarRefFortaleza(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                            CFortaleza** fortaleza, CMundo* mundo) {
    PasarRefClave(
        archivo, resultado, fortaleza, [](const CFortaleza* f) { return f->indice; },
        [mundo](int32_t indice) {
            return mundo ? mundo->DarMapa().DarFortaleza(indice) : nullptr;
        });
}

void SerializarRefMuralla(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          CMuralla** muralla, CMundo* mundo) {
    // This reference sits between block steps while the fortress's does not; loading must go
    // through the same steps as saving.
    EnBloque(archivo, resultado, [&] {
        PasarRefClave(
            archivo, resultado, muralla, [](const CMuralla* m) { return m->id; },
            [mundo](int32_t id) { return mundo ? mundo->DarMapa().DarMurallaPorId(id) : nullptr; });
    });
}

namespace {

// The place of a joint in its section's joint list; -1 when the section does not list it.
int32_t DarIndiceUnion(const CSegmentoMuralla* segmento) {
    const CMuralla* muralla = segmento->muralla;
    for (int i = 0; muralla && i < muralla->segmentos.DarNumElementos(); i++) {
        if (muralla->segmentos[i] == segmento) {
            return i;
        }
    }
    return -1;
}

}  // namespace

void SerializarRefUnionMuralla(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                               CSegmentoMuralla** segmento, CMundo* mundo) {
    if (*resultado != 0) {
        return;
    }
    // A joint is stored as its section's id and its place in that section. The third joint of
    // section 12 goes out as presence 1, then 12, then 2, and loads as segmentos[2] of the section
    // found for 12.
    CMuralla* muralla = archivo->Escribiendo() && *segmento ? (*segmento)->muralla : nullptr;
    int32_t indice = archivo->Escribiendo() && *segmento ? DarIndiceUnion(*segmento) : -1;
    // Tested before the presence byte, so nothing is written for such a joint; it also guarantees
    // a section when the id is taken below.
    if (archivo->Escribiendo() && *segmento && indice < 0) {
        // A joint its section does not list cannot be found again on load.
        *resultado = 1;
        return;
    }
    if (!PasarPresencia(archivo, resultado, segmento, archivo->Escribiendo() && *segmento)) {
        return;
    }
    int32_t id = muralla ? muralla->id : -1;
    if (archivo->SerializarEntero32(&id) != 0) {
        Fallar(archivo, resultado, segmento);
        return;
    }
    if (!archivo->Escribiendo()) {
        muralla = mundo ? mundo->DarMapa().DarMurallaPorId(id) : nullptr;
        if (!muralla) {
            Fallar(archivo, resultado, segmento);
            return;
        }
    }
    if (archivo->SerializarEntero32(&indice) != 0) {
        Fallar(archivo, resultado, segmento);
    } else if (!archivo->Escribiendo()) {
        // An index outside the section's current joints becomes null, which Resolver reports as a
        // failure.
        bool dentro = indice >= 0 && indice < muralla->segmentos.DarNumElementos();
        Resolver(resultado, segmento, dentro ? muralla->segmentos[indice] : nullptr);
    }
}

// --- definitions ---

void SerializarRefDefUnidad(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                            TDefUnidad** definicion) {
    // Definitions are stored by the text that names them, so loading picks up the definition in
    // use now, whatever its address or place.
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefUnidad* d) { return d->tipo; },
        BuscarDefUnidad);
}

void SerializarRefDefEstructura(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                TDefEstructura** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefEstructura* d) { return d->nombre; },
        BuscarDefEstructura);
}

void SerializarRefDefArma(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          TDefArma** definicion) {
    // A weapon needs two names to be found, so this repeats the steps of PasarRefNombre with both
    // inside one block.
    EnBloque(archivo, resultado, [&] {
        if (!PasarPresencia(archivo, resultado, definicion,
                            archivo->Escribiendo() && *definicion)) {
            return;
        }
        char grupo[kTamNombreLeido] = {};
        char estado[kTamNombreLeido] = {};
        const TDefArma* escrita = archivo->Escribiendo() ? *definicion : nullptr;
        if (!PasarNombre(archivo, escrita ? escrita->unidad : nullptr, grupo) ||
            !PasarNombre(archivo, escrita ? escrita->estado : nullptr, estado)) {
            Fallar(archivo, resultado, definicion);
        } else if (!archivo->Escribiendo()) {
            Resolver(resultado, definicion, BuscarDefArma(grupo, estado));
        }
    });
}

void SerializarRefHabilidad(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                            TDefHabilidad** definicion) {
    // Loading takes two steps: DarNombreHabilidad turns the text read into the name that
    // BuscarDefHabilidad searches for.
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefHabilidad* d) { return d->nombre; },
        [](const char* nombre) { return BuscarDefHabilidad(DarNombreHabilidad(nombre)); });
}

void SerializarRefDefVisual(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                            TDefVisual** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefVisual* d) { return d->nombre; },
        BuscarDefVisual);
}

void SerializarRefDefPueblo(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                            TDefPueblo** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefPueblo* d) { return d->tipo; },
        BuscarDefPueblo);
}

void SerializarRefDefRaza(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          TDefRaza** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefRaza* d) { return d->nombre; }, BuscarDefRaza);
}

void SerializarRefDefProyectil(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                               TDefProyectil** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefProyectil* d) { return d->nombre; },
        BuscarDefProyectil);
}

void SerializarRefDefTipoTerreno(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                 TDefTipoTerreno** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const TDefTipoTerreno* d) { return d->tipo; },
        BuscarDefTipoTerreno);
}

void SerializarRefDefFormacion(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                               CDefFormacion** definicion) {
    PasarRefNombre(
        archivo, resultado, definicion, [](const CDefFormacion* d) { return d->identificador; },
        BuscarDefFormacion);
}

void SerializarRefGrupoTipoTropa(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                 CGrupoTipoTropa** grupo, const CDefTipoTropa* tipoTropa) {
    PasarRefNombre(
        archivo, resultado, grupo, [](const CGrupoTipoTropa* g) { return g->nombre; },
        [tipoTropa](const char* nombre) {
            // Group names are searched inside this one troop type, so the caller must pass the
            // type the group was saved with.
            return tipoTropa ? tipoTropa->BuscarGrupo(nombre) : nullptr;
        });
}

void SerializarRefEntradaDefUnidad(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                   TDanyoNombrado** entrada, TDefUnidad* unidad) {
    // The entry is found through its unit definition. Without a unit it is saved as absent; if one
    // was there at saving and is missing on loading, the lookup gives null and the load fails.
    PasarRefNombre(
        archivo, resultado, entrada, [](const TDanyoNombrado* e) { return e->nombre; },
        [unidad](const char* nombre) {
            return unidad ? unidad->BuscarDanyoEstado(nombre) : nullptr;
        },
        unidad != nullptr);
}

void SerializarRefEntradaDefEstructura(CArchivo* archivo, CContextoSerializacion*,
                                       int* resultado, const TEdificioPueblo** entrada,
                                       TDefPueblo* duenyo) {
    // Follows the same owner rule, with the people definition as owner and motor as the key.
    PasarRefNombre(
        archivo, resultado, entrada, [](const TEdificioPueblo* e) { return e->motor; },
        [duenyo](const char* nombre) { return duenyo ? duenyo->BuscarEdificio(nombre) : nullptr; },
        duenyo != nullptr);
}

void SerializarVectorHabilidades(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado, CVectorDinamico<TDefHabilidad*>* vector) {
    PasarVectorRefs(archivo, contexto, resultado, vector, SerializarRefHabilidad);
}

void SerializarVectorDefUnidad(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                               CVectorDinamico<TDefUnidad*>* vector) {
    PasarVectorRefs(archivo, contexto, resultado, vector, SerializarRefDefUnidad);
}

void SerializarVectorEnteros(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                             CVectorDinamico<int32_t>* vector) {
    if (*resultado != 0) {
        return;
    }
    int32_t cuenta = vector->DarNumElementos();
    if (!SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    // Four bytes is the stored size of one value; the array is made fresh only after the count has
    // proved readable.
    if (!archivo->Escribiendo() && (!CuentaLegible(archivo, cuenta, 4) ||
                                    vector->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0)) {
        *resultado = 1;
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        int32_t valor = archivo->Escribiendo() ? (*vector)[i] : 0;
        if (archivo->SerializarEntero32(&valor) != 0 ||
            (!archivo->Escribiendo() && vector->Insertar(valor, -1) != 0)) {
            *resultado = 1;
        }
    }
}

// --- names ---

namespace {

const char* NombreTalCual(const char* nombre) {
    return nombre;
}

}  // namespace

void SerializarNombreHabilidad(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                               const char** nombre) {
    // The member must outlive the read buffer, so it takes the pointer DarNombreHabilidad returns
    // for the text and not the text itself.
    PasarRefNombre(archivo, resultado, nombre, NombreTalCual, DarNombreHabilidad);
}

void SerializarNombreTipoUnidad(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                const char** nombre) {
    PasarRefNombre(archivo, resultado, nombre, NombreTalCual, DarNombreTipoUnidad);
}

void SerializarNombreInterno(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                             const char** nombre) {
    PasarRefNombre(archivo, resultado, nombre, NombreTalCual, InternarNombre);
}

// --- texts ---

void SerializarTexto(CArchivo* archivo, CContextoSerializacion*, int* resultado, char** texto) {
    // The member owns its text: loading frees the old one, and whoever holds the member must free
    // the new one with Liberar.
    EnBloque(archivo, resultado, [&] { PasarTextoMemoria(archivo, resultado, texto); });
}

void SerializarTextoAncho(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          char16_t** texto) {
    EnBloque(archivo, resultado, [&] { PasarTextoMemoria(archivo, resultado, texto); });
}

void SerializarBloque(CArchivo* archivo, CContextoSerializacion*, int* resultado, char* texto,
                      int tamano) {
    EnBloque(archivo, resultado, [&] {
        if (archivo->SerializarTexto(texto, tamano) != 0) {
            *resultado = 1;
        }
    });
}

void SerializarCadenaFija(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          char16_t* texto, int tamano) {
    EnBloque(archivo, resultado, [&] {
        if (archivo->SerializarTextoAncho(texto, tamano) != 0) {
            *resultado = 1;
        }
    });
}

void EscribirTextoSiGuardando(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                              const char* texto) {
    // Nothing is read on loading, so the code that loads this text has to take it from the archive
    // by another route.
    if (*resultado == 0 && archivo->Escribiendo() && archivo->EscribirTexto(texto) != 0) {
        *resultado = 1;
    }
}

void LiberarListaTextos(CLista<char*>* lista) {
    // The texts are freed while the nodes still stand; emptying the list first would lose the
    // pointers to them.
    for (TNodoLista<char*>* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        Liberar(nodo->elemento);
    }
    lista->Vaciar();
}

void SerializarListaTextos(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                           CLista<char*>* lista) {
    if (*resultado != 0) {
        return;
    }
    if (!lista) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo()) {
        // The old texts belong to the list, so they are freed before the new ones arrive; on a
        // loading failure the list keeps the texts read so far.
        LiberarListaTextos(lista);
    }
    // On loading, PasarCuenta replaces this with the stored count, which at 5 bytes an entry asks
    // for 500 unread bytes for 100 texts.
    int32_t cuenta = lista->DarNumElementos();
    // Each text takes at least its length and the length byte of its stored form.
    if (!PasarCuenta(archivo, resultado, &cuenta, sizeof(int32_t) + 1)) {
        return;
    }
    TNodoLista<char*>* nodo = lista->DarCabeza();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        char* texto = nullptr;
        if (archivo->Escribiendo()) {
            texto = nodo->elemento;
            nodo = nodo->siguiente;
        }
        PasarTextoLista(archivo, resultado, &texto);
        if (*resultado == 0 && !archivo->Escribiendo() && !lista->Anyadir(texto)) {
            // The list owns a text only once it is added, so a text it refused is freed here.
            Liberar(texto);
            *resultado = 1;
        }
    }
}

void SerializarBloqueOpcional(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                              void** bloque, int tamano) {
    if (*resultado != 0) {
        return;
    }
    // Taken before the presence step, which sets *bloque to null when the stored block is absent.
    // The buffer is not freed then, so its owner needs another pointer to it.
    void* destino = *bloque;
    // The size is not stored, so tamano must be the same on saving and loading.
    if (!PasarPresencia(archivo, resultado, bloque, archivo->Escribiendo() && *bloque)) {
        return;
    }
    // A block read needs the buffer it goes into.
    if (!destino || tamano < 0 || archivo->SerializarBytes(destino, 1, tamano) != 0) {
        *resultado = 1;
    }
}

// --- obstacles ---

namespace {

// An obstacle's presence byte, then a second one (always 1 as written) and the obstacle's own
// data; loading builds a new obstacle into *obstaculo. False when nothing more follows: absent, or
// failed with the error left (a loaded copy is freed then).
bool PasarObstaculo(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                    bool presente, CObstaculo** obstaculo) {
    // On loading, a 0 in the second byte counts as a damaged archive, as saving writes 1 there.
    bool segunda = true;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && (archivo->SerializarBool(&segunda) != 0 || !segunda))) {
        *resultado = 1;
        return false;
    }
    if (!presente) {
        return false;
    }
    // Saving works on the obstacle the caller gave, while loading makes a new one that belongs to
    // the caller once this returns true.
    if (!archivo->Escribiendo()) {
        *obstaculo = new (std::nothrow) CObstaculo();
        if (!*obstaculo) {
            *resultado = 1;
            return false;
        }
    }
    *resultado = (*obstaculo)->Serializar(archivo, contexto);
    // Only a loaded copy is deleted; when writing, the obstacle is the world's and must survive a
    // failed save.
    if (*resultado != 0 && !archivo->Escribiendo()) {
        delete *obstaculo;
        *obstaculo = nullptr;
    }
    return *resultado == 0;
}

// The obstacle of a troop's machine, brought up to date from the machine: null when the troop
// type is no obstacle or the machine is gone. False, with the error left, when the machine's
// obstacle is not in the world's table.
bool ObstaculoDeMaquina(CTropa* tropa, CMundo* mundo, int* resultado, CObstaculo** obstaculo) {
    const auto* tipo = static_cast<const TDefUnidad*>(tropa->DarDefinicion());
    CEnte* ente = tropa->DarIdMaquina() != -1 ? BuscarEnte(mundo, tropa->DarIdMaquina()) : nullptr;
    CUnidad* maquina = ente ? ente->ComoUnidad() : nullptr;
    // Returning true with *obstaculo still as the caller set it, null, makes the troop save an
    // absent obstacle.
    if (!tipo || (tipo->flags & FLAG_ESQUIVABLE) == 0 || !maquina) {
        return true;
    }
    *obstaculo = maquina->DarIdObstaculo() < 0 ? nullptr
                                                : mundo->BuscarObstaculo(maquina->DarIdObstaculo());
    // A machine found for a flagged type must have its obstacle; saving it as absent would lose it
    // silently, so the save fails.
    if (!*obstaculo) {
        *resultado = 1;
        return false;
    }
    (*obstaculo)->ActualizarDesdeUnidad();
    return true;
}

// Files a loaded obstacle in the world's obstacle index under its id. An index that holds the id
// already keeps its entry, and the loaded copy is freed.
void RegistrarObstaculoCargado(CMundo* mundo, CObstaculo* obstaculo, int* resultado) {
    CTablaIds<CObstaculo>& tabla = mundo->DarTablaObstaculos();
    // A duplicate id is no error: nothing from the loaded copy is merged, and the error word stays
    // clear.
    if (tabla.Buscar(obstaculo->id)) {
        delete obstaculo;
        return;
    }
    if (tabla.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        *resultado = 1;
    }
}

}  // namespace

void SerializarObstaculoEstructura(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado, CEstructura* estructura, CMundo* mundo) {
    if (*resultado != 0) {
        return;
    }
    if (!mundo || !estructura) {
        *resultado = 1;
        return;
    }
    // When loading, the obstacle comes from PasarObstaculo and not from the world; a structure
    // without one is saved as absent, with no position after it.
    CObstaculo* obstaculo =
        archivo->Escribiendo() ? mundo->BuscarObstaculo(estructura->DarIdObstaculo()) : nullptr;
    if (!PasarObstaculo(archivo, contexto, resultado, obstaculo != nullptr, &obstaculo)) {
        return;
    }
    // The local copy of the position is written when saving and replaced by the stored one when
    // loading. The structure itself is not moved.
    TVector2D posicion = estructura->DarPosicion2D();
    if (SerializarPunto(archivo, &posicion) != 0) {
        *resultado = 1;
    }
    // Writing leaves before the cleanup below, since there the obstacle is the world's own and
    // must not be deleted or filed again.
    if (archivo->Escribiendo()) {
        return;
    }
    if (*resultado != 0) {
        delete obstaculo;
        return;
    }
    // The stored position overrides the centre the obstacle brought with it, and it is set before
    // filing.
    obstaculo->centro = posicion;
    RegistrarObstaculoCargado(mundo, obstaculo, resultado);
}

void SerializarObstaculoTropa(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                              CTropa* tropa, CMundo* mundo) {
    if (*resultado != 0) {
        return;
    }
    if (!mundo || !tropa) {
        *resultado = 1;
        return;
    }
    CObstaculo* obstaculo = nullptr;
    // The machine's obstacle is refreshed only for saving; on loading the pointer stays null until
    // PasarObstaculo fills it.
    if (archivo->Escribiendo() && !ObstaculoDeMaquina(tropa, mundo, resultado, &obstaculo)) {
        return;
    }
    if (!PasarObstaculo(archivo, contexto, resultado, obstaculo != nullptr, &obstaculo) ||
        archivo->Escribiendo()) {
        return;
    }
    RegistrarObstaculoCargado(mundo, obstaculo, resultado);
}

void SerializarRefFilasTropa(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                             CTropa** tropa) {
    if (*resultado != 0) {
        return;
    }
    // Only a presence byte is stored, not an id: loading neither creates nor finds the troop, it
    // just checks that a member recorded as present has already been set. A stored 0 leaves the
    // member as it is.
    bool presente = archivo->Escribiendo() && *tropa;
    if (archivo->SerializarBool(&presente) != 0 || (presente && !*tropa)) {
        *resultado = 1;
    }
}
