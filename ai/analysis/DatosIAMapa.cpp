#include "ai/analysis/DatosIAMapa.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "ai/analysis/AnalisisPueblo.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/Geometria.h"
#include "base/OrdenBytes.h"
#include "map/GestorCaminos.h"
#include "map/PlanificadorRegiones.h"
#include "structures/Pueblo.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Bytes a point and a triple take in the file and in a save.
constexpr size_t kBytesPunto = 8;
constexpr size_t kBytesTerna = 28;
// A record's cell lies on its village when nearer than this squared distance.
constexpr float kDistancia2Pueblo = 2.0f;

// Little-endian values read from one chunk's bytes; every read checks what is left.
class CLectorRegistro {
public:
    CLectorRegistro(const uint8_t* nuevos, size_t tamano) : bytes(nuevos), resto(tamano) {}

    [[nodiscard]] bool Entero(int32_t* valor) {
        if (resto < 4) {
            return false;
        }
        *valor = static_cast<int32_t>(ValorLE32(bytes));
        bytes += 4;
        resto -= 4;
        return true;
    }
    // A list length that items of that size can fill in what is left.
    [[nodiscard]] bool Cuenta(int32_t* cuenta, size_t bytesPorElemento) {
        return Entero(cuenta) && *cuenta >= 0 &&
               static_cast<size_t>(*cuenta) <= resto / bytesPorElemento;
    }

private:
    const uint8_t* bytes;
    size_t resto;
};

// The cell off the map that failed a record, when one did.
struct TCeldaFuera {
    bool hay = false;
    int32_t x = 0;
    int32_t y = 0;
};

bool CeldaEnMapa(const CMapaLogico& mapa, int32_t x, int32_t y) {
    // Unsigned, so a negative coordinate is off the map as well.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(mapa.DarAncho()) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(mapa.DarAlto());
}

// Reads a cell; false when the chunk ends or the cell is off the map (then kept in fuera).
bool LeerCelda(CLectorRegistro& lector, const CMapaLogico& mapa, int32_t* x, int32_t* y,
               TCeldaFuera* fuera) {
    if (!lector.Entero(x) || !lector.Entero(y)) {
        return false;
    }
    if (!CeldaEnMapa(mapa, *x, *y)) {
        *fuera = {true, *x, *y};
        return false;
    }
    return true;
}

// A list of cells, or of triples whose cells are tested one by one as they are read.
bool LeerPuntos(CLectorRegistro& lector, const CMapaLogico& mapa,
                std::vector<TPuntoCasilla>* puntos, TCeldaFuera* fuera) {
    int32_t cuenta = 0;
    if (!lector.Cuenta(&cuenta, kBytesPunto)) {
        return false;
    }
    puntos->resize(static_cast<size_t>(cuenta));
    for (TPuntoCasilla& punto : *puntos) {
        if (!LeerCelda(lector, mapa, &punto.x, &punto.y, fuera)) {
            return false;
        }
    }
    return true;
}

bool LeerTernas(CLectorRegistro& lector, const CMapaLogico& mapa,
                std::vector<TTernaCasillas>* ternas, TCeldaFuera* fuera) {
    int32_t cuenta = 0;
    if (!lector.Cuenta(&cuenta, kBytesTerna)) {
        return false;
    }
    ternas->resize(static_cast<size_t>(cuenta));
    for (TTernaCasillas& t : *ternas) {
        if (!LeerCelda(lector, mapa, &t.x1, &t.y1, fuera) ||
            !LeerCelda(lector, mapa, &t.x2, &t.y2, fuera) ||
            !LeerCelda(lector, mapa, &t.x3, &t.y3, fuera) || !lector.Entero(&t.valor)) {
            return false;
        }
    }
    return true;
}

// A vector of fixed-size items as its count, then each item's fields. A load checks the count
// against the bytes left and grows the vector one item at a time, so a damaged count allocates
// nothing it cannot fill.
template <class T, class FCampos>
int SerializarVector(CArchivo* archivo, std::vector<T>* vector, int64_t bytesPorElemento,
                     FCampos campos) {
    int32_t cuenta = static_cast<int32_t>(vector->size());
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, bytesPorElemento))) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        vector->clear();
        for (int32_t i = 0; i < cuenta; i++) {
            T elemento{};
            if (campos(elemento) != 0) {
                return 1;
            }
            vector->push_back(elemento);
        }
        return 0;
    }
    for (T& elemento : *vector) {
        if (campos(elemento) != 0) {
            return 1;
        }
    }
    return 0;
}

// 32-bit fields in order.
int SerializarEnteros(CArchivo* archivo, std::initializer_list<void*> campos) {
    for (void* campo : campos) {
        if (archivo->SerializarEntero32(campo) != 0) {
            return 1;
        }
    }
    return 0;
}

// The seven int32 of a triple: the three cells, then the value.
int SerializarCamposTerna(CArchivo* archivo, TTernaCasillas* t) {
    return SerializarEnteros(archivo, {&t->x1, &t->y1, &t->x2, &t->y2, &t->x3, &t->y3, &t->valor});
}

// The class as its 12-byte record, then each region as a presence byte and a cell it holds; a
// load finds the leaf region of the class's planner that holds that cell.
int SerializarRegionesClase(CArchivo* archivo, CMundo* mundo, TRegionesClase* regiones) {
    TClaseMovimiento& clase = regiones->clase;
    int32_t variante = clase.variante;
    if (SerializarEnteros(archivo, {&clase.mascaraCasilla, &clase.mascaraTerreno, &variante}) !=
        0) {
        return 1;
    }
    clase.variante = static_cast<uint8_t>(variante);
    const CPlanificadorRegiones* planificador = nullptr;
    if (!archivo->Escribiendo()) {
        planificador = mundo ? mundo->DarGestorCaminos().BuscarPlanificadorClase(clase) : nullptr;
        if (!planificador || variante != clase.variante) {
            return 1;
        }
    }
    return SerializarVector(archivo, &regiones->regiones, 1, [&](TNodoRegion*& region) {
        bool presente = region != nullptr;
        if (archivo->SerializarBool(&presente) != 0) {
            return 1;
        }
        if (!presente) {
            return 0;
        }
        int32_t x = region ? region->x0 : 0;
        int32_t y = region ? region->y1 : 0;
        if (SerializarEnteros(archivo, {&x, &y}) != 0) {
            return 1;
        }
        if (!archivo->Escribiendo()) {
            region = planificador->DarRegion(x, y);
            return region && region->region ? 0 : 1;
        }
        return 0;
    });
}

}  // namespace

// Point and triple lists: a count, then every item's 32-bit fields.
int SerializarPuntosCasilla(CArchivo* archivo, std::vector<TPuntoCasilla>* puntos) {
    return SerializarVector(archivo, puntos, kBytesPunto, [archivo](TPuntoCasilla& p) {
        return SerializarEnteros(archivo, {&p.x, &p.y});
    });
}

int SerializarTernasCasillas(CArchivo* archivo, std::vector<TTernaCasillas>* ternas) {
    return SerializarVector(archivo, ternas, kBytesTerna, [archivo](TTernaCasillas& t) {
        return SerializarCamposTerna(archivo, &t);
    });
}

int SerializarAreaIA(TTernaCasillas* area, CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!area || !archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarCamposTerna(archivo, area);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int SerializarRegionesPueblo(CArchivo* archivo, CMundo* mundo,
                             std::vector<TRegionesClase>* regiones) {
    // A class record and its region count.
    constexpr int64_t kBytesClase = 16;
    return SerializarVector(archivo, regiones, kBytesClase, [&](TRegionesClase& clase) {
        return SerializarRegionesClase(archivo, mundo, &clase);
    });
}

int CDatosIAMapa::Init(CMundo* nuevoMundo, const char* fichero) {
    End();
    mundo = nuevoMundo;
    inicializado = true;
    if (!fichero) {
        return 1;
    }
    CompletarPueblos(fichero);
    return 0;
}

void CDatosIAMapa::End() {
    LiberarPueblos();
    inicializado = false;
}

void CDatosIAMapa::LiberarPueblos() {
    while (CLista<TDatosIAPueblo*>::TNodo* nodo = pueblos.DarCabeza()) {
        delete nodo->elemento;
        pueblos.QuitarNodo(nodo);
    }
}

bool CDatosIAMapa::Anyadir(TDatosIAPueblo* datos) {
    if (!datos || !pueblos.Anyadir(datos)) {
        delete datos;
        return false;
    }
    return true;
}

void CDatosIAMapa::CompletarPueblos(const char* fichero) {
    LiberarPueblos();
    if (fichero && fichero[0] != '\0' && Leer(fichero) != 0) {
        LiberarPueblos();
    }
    if (!mundo) {
        return;
    }
    CVectorDinamico<CEstructura*>& lista = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        CPueblo* pueblo = static_cast<CPueblo*>(lista[i]);
        // A village left without a record for want of memory is only missed by the AI.
        if (!DarDatosPueblo(pueblo->DarHandle())) {
            (void)Anyadir(CalcularPueblo(pueblo));
        }
    }
}

const TDatosIAPueblo* CDatosIAMapa::DarDatosPueblo(int32_t idPueblo) const {
    for (const auto* nodo = pueblos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idPueblo == idPueblo) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

TDatosIAPueblo* CDatosIAMapa::CalcularPueblo(CPueblo* pueblo) {
    auto* datos = new (std::nothrow) TDatosIAPueblo;
    if (!datos || !pueblo || !mundo) {
        delete datos;
        return nullptr;
    }
    datos->idPueblo = pueblo->DarHandle();
    CAnalisisPueblo analisis;
    (void)analisis.Init(mundo, &mundo->DarMapa(), &mundo->DarAlturasTerreno());
    while (analisis.DarEstado() != kEstadoFinAnalisisPueblo) {
        analisis.Avanzar(pueblo);
    }
    for (int i = 0; i < kNumListasTernasPueblo; i++) {
        datos->ternas[i] = analisis.ternas[i];
    }
    for (const TTernaCasillas& terna : datos->ternas[0]) {
        datos->puntos[0].push_back({terna.x3, terna.y3});
    }
    for (int i = 1; i < kNumListasPuntosPueblo; i++) {
        datos->puntos[i] = analisis.puntos[i];
    }
    datos->valor1 = analisis.valor1;
    datos->valor2 = analisis.valor2;
    datos->regiones = analisis.regiones;
    analisis.End();
    return datos;
}

// --- the AI data file ---

int CDatosIAMapa::Leer(const char* fichero) {
    errorLectura[0] = '\0';
    if (!mundo) {
        return 1;
    }
    return LeerConFichero(fichero, [this](CFichero* abierto) { return LeerFichero(abierto); });
}

int CDatosIAMapa::LeerFichero(CFichero* fichero) {
    uint8_t cabecera[4];
    if (fichero->Leer(cabecera, 1, sizeof cabecera) != sizeof cabecera) {
        return 1;
    }
    const int32_t numero = static_cast<int32_t>(ValorLE32(cabecera));
    const int64_t tamano = fichero->DarTamano();
    const int64_t posicion = fichero->DarPosicion();
    // Every record takes at least its chunk header.
    if (numero < 0 || tamano < 0 || posicion < 0 ||
        numero > (tamano - posicion) / static_cast<int64_t>(kTamCabeceraBloque)) {
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < numero; i++) {
        TCabeceraBloque bloque;
        if (LeerCabeceraBloque(bloque, fichero) != 0) {
            return 1;
        }
        // The header checked the chunk against the file's end.
        bytes.resize(bloque.tamano - kTamCabeceraBloque);
        if (fichero->Leer(bytes.data(), 1, bytes.size()) != bytes.size()) {
            return 1;
        }
        auto* datos = new (std::nothrow) TDatosIAPueblo;
        if (!datos) {
            return 1;
        }
        if (LeerRegistro(bytes.data(), bytes.size(), datos) != 0) {
            delete datos;
            return 1;
        }
        if (!Anyadir(datos) || SaltarFinBloque(bloque, fichero) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CDatosIAMapa::BuscarPuebloEnCasilla(int32_t x, int32_t y) const {
    const TVector2D casilla = CrearVector2D(static_cast<float>(x), static_cast<float>(y));
    const CPueblo* pueblo = mundo->DarMapa().DarPuebloMasCercano(casilla);
    if (!pueblo || DistanciaPlano2(pueblo->DarPosicion2D(), casilla) >= kDistancia2Pueblo) {
        return -1;
    }
    return pueblo->DarHandle();
}

int CDatosIAMapa::LeerRegistro(const uint8_t* bytes, size_t tamano, TDatosIAPueblo* datos) {
    CLectorRegistro lector(bytes, tamano);
    int32_t x = 0;
    int32_t y = 0;
    if (!lector.Entero(&x) || !lector.Entero(&y)) {
        return 1;
    }
    datos->idPueblo = BuscarPuebloEnCasilla(x, y);
    const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(datos->idPueblo);
    const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    if (!estructura || estructura->DarClaseEstructura() != kCodigoClasePueblo) {
        std::snprintf(errorLectura, sizeof errorLectura,
                      "En el fichero de datos IA aparece un pueblo %d que no es un pueblo",
                      datos->idPueblo);
        return 1;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    TCeldaFuera fuera;
    bool leido = true;
    for (int i = 0; leido && i < kNumListasPuntosPueblo; i++) {
        leido = LeerPuntos(lector, mapa, &datos->puntos[i], &fuera);
    }
    for (int i = 0; leido && i < kNumListasTernasPueblo; i++) {
        leido = LeerTernas(lector, mapa, &datos->ternas[i], &fuera);
    }
    if (fuera.hay) {
        std::snprintf(errorLectura, sizeof errorLectura,
                      "En el fichero de datos IA aparece el punto (%d, %d)", fuera.x, fuera.y);
    }
    return leido && lector.Entero(&datos->valor1) && lector.Entero(&datos->valor2) ? 0 : 1;
}

// --- save and load ---

int CDatosIAMapa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || SaltarBloqueArchivo(archivo) != 0) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        LiberarPueblos();
        mundo = contexto ? contexto->DarMundo() : nullptr;
    }
    int32_t cuenta = pueblos.DarNumElementos();
    // A record takes at least its id, eleven list counts, two values and a region count.
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (cargando && !CuentaLegible(archivo, cuenta, 4 * (1 + 11 + 2 + 1)))) {
        return 1;
    }
    if (cargando) {
        for (int32_t i = 0; i < cuenta; i++) {
            auto* datos = new (std::nothrow) TDatosIAPueblo;
            if (!datos || SerializarPueblo(archivo, datos) != 0) {
                delete datos;
                return 1;
            }
            if (!Anyadir(datos)) {
                return 1;
            }
        }
        inicializado = true;
    } else {
        for (auto* nodo = pueblos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (SerializarPueblo(archivo, nodo->elemento) != 0) {
                return 1;
            }
        }
    }
    return SaltarBloqueArchivo(archivo);
}

int CDatosIAMapa::SerializarPueblo(CArchivo* archivo, TDatosIAPueblo* datos) {
    if (archivo->SerializarEntero32(&datos->idPueblo) != 0) {
        return 1;
    }
    for (auto& ternas : datos->ternas) {
        if (SerializarTernasCasillas(archivo, &ternas) != 0) {
            return 1;
        }
    }
    for (auto& puntos : datos->puntos) {
        if (SerializarPuntosCasilla(archivo, &puntos) != 0) {
            return 1;
        }
    }
    if (SerializarEnteros(archivo, {&datos->valor1, &datos->valor2}) != 0) {
        return 1;
    }
    return SerializarRegionesPueblo(archivo, mundo, &datos->regiones);
}

