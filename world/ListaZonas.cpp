/*
 * Owns the mission's zones and records which civilizations' troops have entered or left them. A
 * troop update compares the troop's position with the zones on its own list, then with the watched
 * zones of this list, and sets civilization bits that stay until LimpiarMarcas. A pass counter,
 * stamped on the entries a troop already had, keeps the second step from entering them again.
 * Troops and other holders keep plain pointers to entries, so saved games store those references
 * as zone ids, which are resolved against this list and need it loaded first.
 */
#include "world/ListaZonas.h"

#include <new>

#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefUnidad.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// The pass counter is only compared for equality and a save may hold any value: it wraps.
int32_t PasadaMas(int32_t pasada, int32_t paso) {
    // The sum is taken unsigned because signed overflow is undefined: 2147483647 plus 1 becomes
    // -2147483648, and 0 plus -1 becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(pasada) + static_cast<uint32_t>(paso));
}

// The masks hold one bit per civilization index below this.
constexpr int32_t kCivilizacionesConMarca = 8;
// The smallest saved entry: an absent zone, the two marks, the pass and the watch flag.
constexpr int64_t kBytesEntradaMinima = 1 + 1 + 1 + 4 + 1;

// Index 3 gives 0x08. An index outside 0 to 7 gives 0, so such a troop still joins and leaves
// zones but sets no mark.
uint8_t MascaraCivilizacion(const CCivilizacion& civilizacion) {
    const int32_t indice = civilizacion.DarIndice();
    return indice >= 0 && indice < kCivilizacionesConMarca ? uint8_t(1u << indice) : 0;
}

int SerializarOcteto(CArchivo* archivo, uint8_t* valor) {
    return archivo->SerializarByte(reinterpret_cast<char*>(valor));
}

// A saved count that the bytes left can hold at bytesPorElemento each.
bool CuentaCabe(CArchivo* archivo, int32_t cuenta, int64_t bytesPorElemento) {
    // With entries of at least 8 bytes, 20 bytes left allow a count of 2 but not 3; a negative
    // count is refused outright.
    return cuenta >= 0 && cuenta <= archivo->DarBytesRestantes() / bytesPorElemento;
}

}  // namespace

void CListaZonas::Init() {
    // Frees what an earlier use left behind. It must come before the flag is set below, since End
    // clears that flag.
    End();
    entradas.Init();
    pasada = 0;
    siguienteId = 0;
    inicializada = 1;
}

void CListaZonas::End() {
    if (!inicializada) {
        return;
    }
    // The list holds bare pointers, so the entries are destroyed here before Vaciar drops the
    // nodes. The loop reads just the node's link after an entry is gone.
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        Destruir(nodo->elemento);
    }
    entradas.Vaciar();
    inicializada = 0;
}

// An entry owns its zone, so both go together; an entry without a zone is fine, as deleting null
// does nothing.
void CListaZonas::Destruir(TEntradaZona* entrada) {
    if (entrada) {
        delete entrada->zona;
        delete entrada;
    }
}

// --- adding and finding ---

int CListaZonas::AnyadirZonaRectangulo(const TVector2D& esquina1, const TVector2D& esquina2,
                                       bool vigilada, TEntradaZona** entrada) {
    // The new zone is handed straight to Anyadir, which also deals with a null from the maker.
    return Anyadir(CrearZonaRectangulo(esquina1, esquina2), vigilada, entrada);
}

int CListaZonas::AnyadirZonaElipse(const TVector2D& centro, float ra, float rb, bool vigilada,
                                   TEntradaZona** entrada) {
    return Anyadir(CrearZonaElipse(centro, ra, rb), vigilada, entrada);
}

int CListaZonas::AnyadirZonaPoligono(int32_t n, const TVector2D* puntos, bool vigilada,
                                     TEntradaZona** entrada) {
    return Anyadir(CrearZonaPoligono(n, puntos), vigilada, entrada);
}

// Takes ownership of the zone at once: on failure it is deleted, the output entry is null and the
// answer is 1.
int CListaZonas::Anyadir(CZona* zona, bool vigilada, TEntradaZona** entrada) {
    *entrada = nullptr;
    if (!zona) {
        return 1;
    }
    auto* nueva = new (std::nothrow) TEntradaZona;
    // Covers both a failed allocation and a failed insertion. The zone is not yet attached to the
    // entry, so each is deleted exactly once.
    if (!nueva || !entradas.Anyadir(nueva)) {
        delete nueva;
        delete zona;
        return 1;
    }
    nueva->zona = zona;
    // One pass behind the list, so the next troop update does not take it as handled.
    nueva->pasada = PasadaMas(pasada, -1);
    nueva->vigilada = vigilada ? 1 : 0;
    // Ids rise by one per added zone and Borrar does not give them back, so an old id does not
    // come to mean a newer zone. The counter is saved with the list to go on from there after a
    // load.
    zona->PonerId(siguienteId++);
    *entrada = nueva;
    return 0;
}

// Ignores case and skips entries without a zone; when names repeat, the first in list order wins.
TEntradaZona* CListaZonas::BuscarPorNombre(const char* texto) const {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CZona* zona = nodo->elemento->zona;
        if (zona && CompararSinMayusculas(zona->DarNombre(), texto) == 0) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

TEntradaZona* CListaZonas::BuscarPorId(int32_t id) const {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // DarIdZona answers -1 for an entry without a zone, so the second test keeps a search for
        // -1 from returning such an entry.
        if (DarIdZona(nodo->elemento) == id && nodo->elemento->zona) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// An unknown id changes nothing. The entry is unlinked before it is destroyed, but troops' own
// lists are not touched: SalirDeZonas drops the stale pointer at the troop's next update.
void CListaZonas::Borrar(int32_t id) {
    TEntradaZona* entrada = BuscarPorId(id);
    if (entrada) {
        entradas.QuitarNodo(entradas.Buscar(entrada));
        Destruir(entrada);
    }
}

int32_t CListaZonas::DarIdZona(const TEntradaZona* entrada) {
    return entrada && entrada->zona ? entrada->zona->DarId() : -1;
}

bool CListaZonas::EsEntradaDeLista(TEntradaZona* entrada) const {
    return entradas.Buscar(entrada) != nullptr;
}

// --- enter and leave marks ---

void CListaZonas::ActualizarTropa(const CTropa& tropa, const TDefUnidad* tipo,
                                  CLista<TEntradaZona*>* zonasTropa) {
    const CCivilizacion* civilizacion = tropa.DarCivilizacion();
    const bool voladora = tipo && (tipo->flags & FLAG_VOLADORA) != 0;
    // Returning here leaves the troop's list, the marks and the pass as they were, so a troop that
    // becomes exempt inside a zone is not marked as leaving it. A null type counts as not flying.
    if (!civilizacion || voladora || (tropa.DarFlags() & FLAG_TROPA_FUERA_DE_ZONAS) != 0) {
        return;
    }
    const uint8_t mascara = MascaraCivilizacion(*civilizacion);
    const TVector2D punto = tropa.DarPosicion2D();
    // Leaving must run first: it stamps the entries on the troop's list with the current pass, and
    // EntrarEnZonas skips those. The other way round, a zone the troop is still inside would be
    // added to its list a second time.
    SalirDeZonas(punto, mascara, zonasTropa);
    EntrarEnZonas(punto, mascara, zonasTropa);
    // Makes this troop's stamps stale for the next one: entries stamped in pass 7 can be entered
    // again by a troop handled in pass 8.
    pasada = PasadaMas(pasada, 1);
}

void CListaZonas::SalirDeZonas(const TVector2D& punto, uint8_t mascara,
                               CLista<TEntradaZona*>* zonasTropa) {
    auto* nodo = zonasTropa->DarCabeza();
    while (nodo) {
        // Taken before the node may be removed below, after which its link can no longer be relied
        // on.
        auto* siguiente = nodo->siguiente;
        TEntradaZona* entrada = nodo->elemento;
        // A troop may still list an entry that Borrar has destroyed: it only leaves the list.
        if (!EsEntradaDeLista(entrada)) {
            zonasTropa->QuitarNodo(nodo);
        } else {
            entrada->pasada = pasada;
            // An entry that has lost its zone counts as left. The watch flag is not asked here, so
            // a troop also leaves, with a mark, a zone that is no longer watched.
            if (!entrada->zona || !entrada->zona->Contiene(punto)) {
                entrada->salidos |= mascara;
                zonasTropa->QuitarNodo(nodo);
            }
        }
        nodo = siguiente;
    }
}

void CListaZonas::EntrarEnZonas(const TVector2D& punto, uint8_t mascara,
                                CLista<TEntradaZona*>* zonasTropa) {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEntradaZona* entrada = nodo->elemento;
        // Adding to the troop's list comes last, so it happens after all the other tests pass. If
        // it fails, no mark is set and the troop tries again at its next update.
        if (entrada->vigilada && entrada->pasada != pasada && entrada->zona &&
            entrada->zona->Contiene(punto) && zonasTropa->Anyadir(entrada)) {
            entrada->entrados |= mascara;
        }
    }
}

// Clears the events, not the presence: troops keep their zone lists, so a troop that stays inside
// does not set the enter mark again.
void CListaZonas::LimpiarMarcas() {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->entrados = 0;
        nodo->elemento->salidos = 0;
    }
}

void CListaZonas::DibujarZonas(IRenderContext* contexto, const CAlturasTerreno* alturas) const {
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->zona) {
            nodo->elemento->zona->Dibujar(contexto, alturas);
        }
    }
}

// --- saved form ---

int CListaZonas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo->Escribiendo()) {
        // Loading replaces the list. If it fails later, the entries read so far stay until the
        // next Init or End destroys them.
        Init();
    }
    if (SerializarEntradas(archivo, contexto) != 0 ||
        (archivo->SerializarEntero32(&pasada) | archivo->SerializarEntero32(&siguienteId)) != 0) {
        return 1;
    }
    return 0;
}

int CListaZonas::SerializarEntradas(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = entradas.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // Checked before the first entry is allocated, so a damaged count cannot start a long run
        // of allocations.
        if (!CuentaCabe(archivo, cuenta, kBytesEntradaMinima)) {
            return 1;
        }
        for (int32_t i = 0; i < cuenta; i++) {
            if (CargarEntrada(archivo, contexto) != 0) {
                return 1;
            }
        }
        return 0;
    }
    for (auto* nodo = entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEntradaZona* entrada = nodo->elemento;
        bool presente = entrada->zona != nullptr;
        int32_t tipo = presente ? entrada->zona->DarTipo() : -1;
        // An entry without a zone writes its presence byte and marks alone. Otherwise the type
        // goes before the zone's own data, because CargarEntrada needs it to make the right kind
        // of zone before reading into it.
        if (archivo->SerializarBool(&presente) != 0 ||
            (presente && (archivo->SerializarEntero32(&tipo) != 0 ||
                          entrada->zona->Serializar(archivo, contexto) != 0)) ||
            SerializarMarcas(archivo, entrada) != 0) {
            return 1;
        }
    }
    return 0;
}

int CListaZonas::CargarEntrada(CArchivo* archivo, CContextoSerializacion* contexto) {
    auto* entrada = new (std::nothrow) TEntradaZona;
    bool presente = false;
    int32_t tipo = -1;
    // A failed allocation sets the result before anything is read, and the tests below then skip
    // every use of the null entry.
    int resultado = !entrada || archivo->SerializarBool(&presente) != 0;
    if (resultado == 0 && presente) {
        resultado = archivo->SerializarEntero32(&tipo);
        entrada->zona = resultado == 0 ? CrearZonaPorTipo(tipo) : nullptr;
        resultado = !entrada->zona || entrada->zona->Serializar(archivo, contexto) != 0;
    }
    // The entry joins the list last, once fully read, so any failure destroys just this one and
    // the list never holds half an entry.
    if (resultado != 0 || SerializarMarcas(archivo, entrada) != 0 || !entradas.Anyadir(entrada)) {
        Destruir(entrada);
        return 1;
    }
    return 0;
}

// Used for both directions, so the statement order is the saved order. All four fields are passed
// even after one fails, and any failure gives 1.
int CListaZonas::SerializarMarcas(CArchivo* archivo, TEntradaZona* entrada) {
    int resultado = SerializarOcteto(archivo, &entrada->entrados);
    resultado |= SerializarOcteto(archivo, &entrada->salidos);
    resultado |= archivo->SerializarEntero32(&entrada->pasada);
    resultado |= SerializarOcteto(archivo, &entrada->vigilada);
    return resultado != 0 ? 1 : 0;
}

// --- references ---

namespace {

// Accepts null so that the result of BuscarPorId can be passed in directly, found or not.
CZona* ZonaDe(TEntradaZona* entrada) {
    return entrada ? entrada->zona : nullptr;
}

// The two overloads let the templates below treat zones and entries alike. This one needs a zone
// that is not null, which its callers test first.
int32_t IdDe(const CZona* zona) {
    return zona->DarId();
}

int32_t IdDe(const TEntradaZona* entrada) {
    return CListaZonas::DarIdZona(entrada);
}

// A presence byte and a zone id, for a zone or for the entry that holds it.
template <class T, class FBuscar>
void PasarRefZona(CArchivo* archivo, int* resultado, T** miembro, FBuscar buscar) {
    // An earlier failure turns the call into a no-op, so a caller can chain several and check the
    // result once at the end.
    if (*resultado != 0) {
        return;
    }
    // When writing, a reference that is null or has a negative id is saved as absent. When
    // loading, this starts false and the archive fills it in.
    bool presente = archivo->Escribiendo() && *miembro && IdDe(*miembro) >= 0;
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (archivo->Escribiendo()) {
        int32_t id = presente ? IdDe(*miembro) : -1;
        *resultado = presente && archivo->SerializarEntero32(&id) != 0 ? 1 : 0;
        return;
    }
    *miembro = nullptr;
    int32_t id = -1;
    // An id that no loaded zone has fails the load and leaves the member null; an absent reference
    // also gives null but is no error.
    if (presente && (archivo->SerializarEntero32(&id) != 0 || !(*miembro = buscar(id)))) {
        *resultado = 1;
    }
}

// A count, then per member (presence byte when conPresencia) its zone id.
template <class T, class FBuscar>
void PasarListaRefZonas(CArchivo* archivo, int* resultado, CLista<T*>* lista, bool conPresencia,
                        FBuscar buscar) {
    if (*resultado != 0) {
        return;
    }
    if (!archivo->Escribiendo()) {
        lista->Init();
    }
    int32_t cuenta = lista->DarNumElementos();
    const int64_t bytesPorElemento = conPresencia ? 5 : 4;
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaCabe(archivo, cuenta, bytesPorElemento))) {
        *resultado = 1;
        return;
    }
    // When loading, the list was just emptied, so this is null and stays null through the loop
    // even as members are added. When writing, it walks along with the count.
    auto* nodo = lista->DarCabeza();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        T* miembro = nodo ? nodo->elemento : nullptr;
        if (conPresencia) {
            PasarRefZona(archivo, resultado, &miembro, buscar);
        } else {
            int32_t id = miembro ? IdDe(miembro) : -1;
            if (archivo->SerializarEntero32(&id) != 0 ||
                (!archivo->Escribiendo() && !(miembro = buscar(id)))) {
                *resultado = 1;
            }
        }
        // A loaded member is appended once its id has been resolved, which keeps the saved order.
        if (*resultado == 0 && !archivo->Escribiendo() && !lista->Anyadir(miembro)) {
            *resultado = 1;
        }
        nodo = nodo ? nodo->siguiente : nullptr;
    }
}

}  // namespace

// The id is looked up among the entries and the entry's zone is taken. With no zone list, a
// present reference fails to load.
void SerializarRefZona(CArchivo* archivo, CContextoSerializacion*, int* resultado, CZona** zona,
                       const CListaZonas* zonas) {
    PasarRefZona(archivo, resultado, zona,
                 [zonas](int32_t id) { return zonas ? ZonaDe(zonas->BuscarPorId(id)) : nullptr; });
}

void SerializarRefEntradaZona(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                              TEntradaZona** entrada, const CListaZonas* zonas) {
    PasarRefZona(archivo, resultado, entrada,
                 [zonas](int32_t id) { return zonas ? zonas->BuscarPorId(id) : nullptr; });
}

// Members are bare ids without a presence byte, so loading fails on the first id that has no zone.
void SerializarListaRefZonas(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                             CLista<CZona*>* lista, const CListaZonas* zonas) {
    PasarListaRefZonas(archivo, resultado, lista, false, [zonas](int32_t id) {
        return zonas ? ZonaDe(zonas->BuscarPorId(id)) : nullptr;
    });
}

// Unlike the list of zones, this form puts a presence byte before each id; the two layouts cannot
// be read in place of each other.
void SerializarListaEntradasZona(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                                 CLista<TEntradaZona*>* lista, const CListaZonas* zonas) {
    PasarListaRefZonas(archivo, resultado, lista, true,
                       [zonas](int32_t id) { return zonas ? zonas->BuscarPorId(id) : nullptr; });
}
