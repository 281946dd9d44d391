// The structure in a saved game: one routine for both directions, field by field in a fixed
// order, each step skipped once an error is set. A load takes the footprint again while the
// structure stands.
#include <algorithm>
#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "defs/DefVisual.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "movement/presentation/FabricaEmisores.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/Mundo.h"

namespace {

// Block size for the pool that a load sets up in Serializar, before the triangles hand that same
// pool to the context.
constexpr int kBloquePool = 4096;
constexpr int32_t kVerticesTriangulo = 3;
// Bytes of one view's fields, without the blocks around them: four 32-bit fields (16), one byte, a
// point of two 32-bit numbers (8) and two more 32-bit fields (8), 33 in all. SerializarVistas
// gives it to the count check, so a field added to its loop has to be added here too.
constexpr int64_t kBytesVista = 4 * 4 + 1 + 8 + 4 * 2;

// Passes fields while no error is set; the first error stays.
class CPaso {
public:
    // Both pointers are borrowed and have to outlive the object. The result is the caller's own
    // variable, so an error written to it directly, as SerializarObstaculo does, also stops the
    // steps that follow.
    CPaso(CArchivo* nuevoArchivo, int* nuevoResultado)
        : archivo(nuevoArchivo), resultado(nuevoResultado) {}

    bool Bien() const { return *resultado == 0; }
    bool Leyendo() const { return !archivo->Escribiendo(); }
    void Fallar() {
        if (*resultado == 0) *resultado = 1;
    }
    // Bloque and Marca keep the code their call returns; the other steps turn a failure into 1.
    void Bloque() {
        if (Bien()) *resultado = SaltarBloqueArchivo(archivo);
    }
    void Marca() {
        if (Bien()) *resultado = archivo->SerializarMarca();
    }
    // Takes a void pointer so that integers and floats go through the same step: the field has to
    // be exactly 32 bits wide.
    void Entero(void* valor) {
        if (Bien() && archivo->SerializarEntero32(valor) != 0) Fallar();
    }
    void Bytes(void* datos, int cuenta) {
        if (Bien() && archivo->SerializarBytes(datos, 1, cuenta) != 0) Fallar();
    }
    void Byte(uint8_t* valor) { Bytes(valor, 1); }
    void Vector3(TVector3* v) {
        for (float* campo : {&v->x, &v->y, &v->z}) Entero(campo);
    }
    void Texto(char* texto, int tamano) {
        if (Bien() && archivo->SerializarTexto(texto, tamano) != 0) Fallar();
    }
    void TextoAncho(char16_t* texto, int tamano) {
        if (Bien() && archivo->SerializarTextoAncho(texto, tamano) != 0) Fallar();
    }
    // A count of items of at least that many bytes; false when it cannot go on.
    bool Cuenta(int32_t* cuenta, int64_t bytesPorElemento) {
        // A save writes the count it was given. A load overwrites it with the stored one and
        // checks that before a caller sizes an array or runs a loop by it.
        Entero(cuenta);
        if (Bien() && Leyendo() && !CuentaLegible(archivo, *cuenta, bytesPorElemento)) Fallar();
        return Bien();
    }
    // A presence byte, read back as 0 or 1.
    bool Presencia(bool presente) {
        // A save gets back what it passed in and a load gets the stored byte, so both directions
        // branch on the same return value. False means either absent or failed: callers then
        // return their result, which tells the two apart.
        uint8_t byte = presente ? 1 : 0;
        Byte(&byte);
        return Bien() && byte != 0;
    }

    CArchivo* archivo;
    int* resultado;
};

// A growable array of plain records: a count, then each record's fields through pasar. Loading
// re-creates the array (capacity 32, step 32).
template <class T, class FPasar>
void PasarVector(CPaso* paso, CVectorDinamico<T>* vector, int64_t bytesPorElemento,
                 FPasar pasar) {
    // The present size is what a save writes; a load replaces it in Cuenta.
    int32_t cuenta = vector->DarNumElementos();
    if (!paso->Cuenta(&cuenta, bytesPorElemento)) {
        return;
    }
    // Emptied after the count has passed its check, so a rejected count leaves the old contents in
    // place.
    if (paso->Leyendo() && vector->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        paso->Fallar();
        return;
    }
    for (int32_t i = 0; i < cuenta && paso->Bien(); i++) {
        // A save passes a copy of the record, so pasar cannot change the array. A load starts from
        // a zeroed record and inserts it once its fields are read: one cut short by an error is
        // not inserted.
        T elemento = paso->Leyendo() ? T{} : (*vector)[i];
        pasar(&elemento);
        if (paso->Bien() && paso->Leyendo() && vector->Insertar(elemento, -1) != 0) {
            paso->Fallar();
        }
    }
}

}  // namespace

// Runs both ways: the base entity first, then this class's parts in the order of the file. Later
// parts lean on earlier ones: a save finds the obstacle by idObstaculo, and a load rebuilds the
// drawn model from the texts, points and definitions already read. Moving a step changes the
// file's layout and can break that dependence.
int CEstructura::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEnte::Serializar(archivo, contexto);
    }
    // A load needs an empty pool before SerializarTriangulos hands it to the context and builds
    // triangles.
    if (resultado == 0 && !archivo->Escribiendo()) {
        resultado = pool.Init(kBloquePool, true);
        palabraLimpia = 0;
    }
    contexto->PonerEstructura(this);
    if (resultado == 0) resultado = SerializarEstado(archivo);
    if (resultado == 0) resultado = SerializarTextos(archivo);
    if (resultado == 0) resultado = SerializarPuntos(archivo);
    if (resultado == 0) resultado = SerializarVistas(archivo);
    if (resultado == 0) resultado = SerializarDefiniciones(archivo, contexto);
    if (resultado == 0) resultado = SerializarListas(archivo);
    if (resultado == 0) {
        SerializarObstaculo(archivo, contexto, &resultado);
    }
    if (resultado == 0) resultado = SerializarTriangulos(archivo, contexto);
    if (resultado == 0) resultado = SerializarEmisor(archivo, contexto);
    if (resultado == 0) resultado = SerializarOcupacion(archivo, contexto);
    if (resultado == 0) resultado = SerializarGrafico(archivo);
    // The map is touched after the last part has loaded without error, so a failed load does not
    // take the footprint through here.
    if (resultado == 0 && !archivo->Escribiendo()) {
        TerminarCarga();
    }
    // The closing block is passed when all went well; otherwise the first error is returned as it
    // came.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CEstructura::SerializarEstado(CArchivo* archivo) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    paso.Entero(&vida);
    paso.Entero(&idAndamioReemplazado);
    paso.Byte(&animando);
    paso.Entero(&tipoEstructura);
    paso.Entero(&fuego);
    paso.Entero(&idEnlazada);
    paso.Entero(&estado);
    paso.Marca();
    paso.Entero(&presentacion);
    paso.Marca();
    // The list mixes integers with the float velocidadAnimacion, so the addresses are cast to void
    // pointers to give it a single type.
    for (void* campo : {static_cast<void*>(&relojAnimacion), static_cast<void*>(&duracionAnimacion),
                        static_cast<void*>(&varianteTextura),
                        static_cast<void*>(&velocidadAnimacion), static_cast<void*>(&idObstaculo),
                        static_cast<void*>(&numTrabajadores)}) {
        paso.Entero(campo);
    }
    return resultado;
}

int CEstructura::SerializarTextos(CArchivo* archivo) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    // In this list the arrays decay to pointers and lose their size, so the length is passed by
    // hand: the three buffers have to hold kLongitudNombreEstructura characters.
    for (char* texto : {nombreEstructura, geometria, animacion}) {
        paso.Bloque();
        paso.Texto(texto, kLongitudNombreEstructura);
        paso.Bloque();
    }
    paso.Bloque();
    paso.TextoAncho(nombreLegible, kLongitudNombreEstructura);
    paso.Bloque();
    // This second block opens the rectangle. None follows its numbers: SerializarPuntos carries
    // straight on from the last one.
    paso.Bloque();
    for (int32_t& valor : rectangulo) {
        paso.Entero(&valor);
    }
    return resultado;
}

int CEstructura::SerializarPuntos(CArchivo* archivo) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    for (TVector3* punto : {&puntoEntrada, &puntoSalida, &puntoAnexo, &colocacion}) {
        paso.Vector3(punto);
    }
    paso.Entero(&offsetVisual[0]);
    paso.Entero(&offsetVisual[1]);
    paso.Entero(&centro.x);
    paso.Entero(&centro.z);
    paso.Entero(&ticks);
    return resultado;
}

int CEstructura::SerializarVistas(CArchivo* archivo) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    // A save writes the constant and so passes the comparison below; in a load the stored number
    // takes its place.
    int32_t cuenta = kNumVistasEstructura;
    // The records are nine: any other stored count is a damaged file.
    if (!paso.Cuenta(&cuenta, kBytesVista) || cuenta != kNumVistasEstructura) {
        return 1;
    }
    for (TVistaEstructura& vista : vistas) {
        paso.Bloque();
        paso.Entero(&vista.flags);
        paso.Entero(&vista.vida);
        paso.Entero(&vista.fuego);
        paso.Entero(&vista.habitantes);
        paso.Byte(&vista.byteTipo);
        paso.Entero(&vista.puntoReunion[0]);
        paso.Entero(&vista.puntoReunion[1]);
        paso.Entero(&vista.valorTipo);
        paso.Entero(&vista.idDuenyo);
        paso.Bloque();
    }
    return resultado;
}

int CEstructura::SerializarDefiniciones(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    // The reference routines need pointers to non-const definitions, so they work on local copies.
    // The members take the copies back afterwards: unchanged by the cast itself, and replaced by
    // what a load resolves.
    auto* visual = const_cast<TDefVisual*>(defVisual);
    auto* estructura = const_cast<TDefEstructura*>(definicion);
    SerializarRefDefVisual(archivo, contexto, &resultado, &visual);
    SerializarRefDefEstructura(archivo, contexto, &resultado, &estructura);
    defVisual = visual;
    definicion = estructura;
    return resultado;
}

int CEstructura::SerializarListas(CArchivo* archivo) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    // Twelve bytes for three 32-bit coordinates; the cells below take eight for two.
    PasarVector(&paso, &contorno, 12, [&](TVector3* punto) { paso.Vector3(punto); });
    for (CVectorDinamico<TCasillaEstructura>* lista : {&casillas, &casillasBorde}) {
        PasarVector(&paso, lista, 8, [&](TCasillaEstructura* casilla) {
            paso.Entero(&casilla->x);
            paso.Entero(&casilla->z);
        });
    }
    // The attackers are a linked list, not an array, so PasarVector does not serve and the same
    // steps are done by hand.
    int32_t cuenta = atacantes.DarNumElementos();
    if (!paso.Cuenta(&cuenta, 4)) {
        return resultado;
    }
    if (paso.Leyendo()) {
        atacantes.Init();
    }
    // A save walks the nodes from here, one for each id counted. A load has just emptied the list
    // and does not read the node.
    const TNodoLista<int32_t>* nodo = atacantes.DarCabeza();
    for (int32_t i = 0; i < cuenta && paso.Bien(); i++) {
        int32_t id = paso.Leyendo() ? -1 : nodo->elemento;
        paso.Entero(&id);
        if (paso.Leyendo()) {
            if (paso.Bien() && !atacantes.Anyadir(id)) paso.Fallar();
        } else {
            nodo = nodo->siguiente;
        }
    }
    return resultado;
}

// Saves or rebuilds the obstacle and, in a load, enters it in the world's id table and then in its
// list. Until both have taken it the new object belongs to this method, which deletes it on each
// way out that leaves it unregistered.
void CEstructura::SerializarObstaculo(CArchivo* archivo, CContextoSerializacion* contexto,
                                      int* resultado) {
    CPaso paso(archivo, resultado);
    CMundo* mundo = DarMundo();
    // Whatever obstacle the structure holds is saved, not only one its definition asks for: a
    // builder's scaffold gets one whatever its definition says, and the world's obstacle list
    // names it.
    CObstaculo* obstaculo = !paso.Leyendo() && mundo && idObstaculo >= 0
                                ? mundo->BuscarObstaculo(idObstaculo)
                                : nullptr;
    // Two bytes: the first says whether there is an obstacle, the second is written as 1. Without
    // an obstacle the condition stops at the first, so a save writes a single 0 and a load reads
    // no further.
    if (!paso.Presencia(obstaculo != nullptr) || !paso.Presencia(true)) {
        return;
    }
    if (paso.Leyendo()) {
        // Created without exceptions, so a lack of memory comes back as null and ends as an error
        // like the others. Deleting null is harmless, which lets one branch cover a missing world
        // as well.
        obstaculo = new (std::nothrow) CObstaculo;
        if (!obstaculo || !mundo) {
            delete obstaculo;
            paso.Fallar();
            return;
        }
    }
    *resultado = obstaculo->Serializar(archivo, contexto);
    // A save writes the structure's own centre after the obstacle, and a load gives that stored
    // centre to the obstacle in place of the one it read.
    TVector2D centroObstaculo = centro;
    paso.Entero(&centroObstaculo.x);
    paso.Entero(&centroObstaculo.z);
    if (!paso.Leyendo()) {
        return;
    }
    obstaculo->centro = centroObstaculo;
    obstaculo->PonerTablaEntes(&mundo->DarTablaEntes());
    // A table that holds the id already keeps its entry.
    CTablaIds<CObstaculo>& tabla = mundo->DarTablaObstaculos();
    // Also reached when the obstacle's own fields failed: the error is already in the result and
    // the object is dropped. A repeated id drops it too, but without an error, so the load goes
    // on.
    if (!paso.Bien() || tabla.Buscar(obstaculo->id)) {
        delete obstaculo;
        return;
    }
    if (tabla.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        paso.Fallar();
        return;
    }
    // The map that holds the structure brings its sectors back with the obstacle's id already
    // in them: only the world's list takes it again.
    if (!mundo->DarObstaculos().Anyadir(obstaculo)) {
        // Undo the table entry before deleting, or the table would keep a pointer to a freed
        // object.
        tabla.Quitar(obstaculo->id);
        delete obstaculo;
        paso.Fallar();
    }
}

int CEstructura::SerializarTriangulos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    contexto->PonerPoolEstructura(&pool);
    int32_t cuenta = triangulos.DarNumElementos();
    // A triangle takes at least 40 bytes: 4 for its vertex count and 12 for each of three points.
    if (!paso.Cuenta(&cuenta, 4 + kVerticesTriangulo * 12)) {
        return resultado;
    }
    if (paso.Leyendo() && triangulos.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && paso.Bien(); i++) {
        paso.Bloque();
        // Set to 3 again on each turn, so a save passes the test and a load that could not read
        // the number stops by its error, not by this comparison.
        int32_t vertices = kVerticesTriangulo;
        paso.Entero(&vertices);
        if (vertices != kVerticesTriangulo) {
            return 1;
        }
        TVector3 v[kVerticesTriangulo];
        for (int k = 0; k < kVerticesTriangulo; k++) {
            v[k] = paso.Leyendo() ? TVector3{} : triangulos[i][k];
            paso.Vector3(&v[k]);
        }
        // The three corners are read into locals first; NuevoTriangulo is called once all of them
        // are in.
        if (paso.Bien() && paso.Leyendo() && !NuevoTriangulo(v[0], v[1], v[2])) {
            return 1;
        }
        paso.Bloque();
    }
    return resultado;
}

int CEstructura::SerializarEmisor(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    // An emitter of another class gives null here, and is then saved as absent.
    auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(DarEmisor());
    if (!paso.Presencia(emisor != nullptr)) {
        // A load with no stored emitter also removes the one the structure had.
        if (paso.Leyendo()) PonerEmisor(nullptr);
        return resultado;
    }
    int32_t tipo = emisor ? emisor->DarTipo() : -1;
    paso.Entero(&tipo);
    if (paso.Bien() && paso.Leyendo()) {
        // The stored type picks the class to create. The structure is given the emitter before its
        // fields are read, so it already holds it if that reading fails.
        emisor = CrearEmisorTropa(tipo);
        PonerEmisor(emisor);
    }
    if (!emisor) {
        return 1;
    }
    return paso.Bien() ? emisor->Serializar(archivo, contexto) : resultado;
}

int CEstructura::SerializarOcupacion(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    // The occupation reads its owner from the context, which has been through the obstacle and the
    // emitter since Serializar set it: say again that the owner is this structure and not a troop.
    contexto->PonerDuenyoEsTropa(0);
    contexto->PonerEstructura(this);
    if (!paso.Presencia(ocupacion != nullptr)) {
        return resultado;
    }
    // The type goes before the fields because a load has to create the right occupation before it
    // can read into it. If none comes out of CrearOcupacion, the load fails.
    int32_t tipo = ocupacion ? ocupacion->DarTipo() : -1;
    paso.Entero(&tipo);
    if (paso.Bien() && paso.Leyendo()) {
        ocupacion = CrearOcupacion(tipo);
    }
    if (!ocupacion) {
        return 1;
    }
    return paso.Bien() ? ocupacion->Serializar(archivo, contexto) : resultado;
}

int CEstructura::SerializarGrafico(CArchivo* archivo) {
    int resultado = 0;
    CPaso paso(archivo, &resultado);
    paso.Marca();
    if (!paso.Presencia(true)) {
        // The absent case passes the closing mark too, so the part ends the same way in both
        // cases.
        paso.Marca();
        return resultado;
    }
    // Null in a load: the values below are then filled from the logical model just to have
    // something in them, and the stored ones overwrite them.
    IObjetoGraficoConMemoria* grafico = paso.Leyendo() ? nullptr : DarObjetoGrafico();
    // Without a drawn model the remembered copy is the live look.
    int32_t valores[7] = {modelo.DarObjeto(),
                          grafico ? grafico->DarObjetoCopia() : modelo.DarObjeto(),
                          modelo.DarAnimacionActual(),
                          modelo.DarFrameActual(),
                          grafico ? grafico->DarAnimacionCopia() : modelo.DarAnimacionActual(),
                          grafico ? grafico->DarFrameCopia() : modelo.DarFrameActual(),
                          grafico ? grafico->DarTipoSombra()
                                  : (definicion ? definicion->idSombra : -1)};
    paso.Byte(&mostrado);
    for (int32_t& valor : valores) {
        paso.Entero(&valor);
    }
    paso.Marca();
    if (paso.Bien() && paso.Leyendo()) {
        RestaurarGrafico(valores);
    }
    return resultado;
}

// The order of the values is that of SerializarGrafico: 0 object, 1 remembered object, 2
// animation, 3 frame, 4 remembered animation, 5 remembered frame, 6 shadow type. The logical model
// is restored first and without conditions; the rest needs a drawn model and is skipped without
// one.
void CEstructura::RestaurarGrafico(const int32_t (&valores)[7]) {
    // Creates both models anew, so it has to come before anything is set on them.
    CrearModelo(true, true);
    modelo.PonerObjeto(valores[0]);
    modelo.PonerAnimacion(valores[2], valores[3], false, velocidadAnimacion);
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico();
    if (!grafico) {
        return;
    }
    grafico->PonerTransformacion(OrientacionDeModelo(), colocacion);
    grafico->PonerVisible(mostrado != 0);
    grafico->PonerObjeto(valores[0]);
    grafico->PonerObjetoCopia(valores[1]);
    grafico->PonerAnimacion(valores[2], valores[3], velocidadAnimacion);
    grafico->PonerAnimacionCopia(valores[4], valores[5], velocidadAnimacion);
    grafico->Sincronizar();
    // A hidden structure leaves the terrain unpainted; RefrescarGrafico paints the shadow when it
    // is shown.
    if (mostrado) {
        if (const CMatriz2D<uint8_t>* sombra = DarSombraGeometria()) {
            PintarSombra(*sombra);
        }
    }
    grafico->PonerTipoSombra(valores[6]);
    if (definicion) {
        grafico->PonerTamanoSombra(definicion->anchoSombra, definicion->altoSombra);
        grafico->PonerDesplazamientoSombra(definicion->desplSombra[0] + offsetVisual[0],
                                           definicion->desplSombra[2] + offsetVisual[1]);
    }
    grafico->PonerVarianteTextura(varianteTextura);
    grafico->PonerResaltado((presentacion & kPresentacionResaltada) != 0);
}

void CEstructura::TerminarCarga() {
    // The clocks run from 0 to the length; a damaged save holds them there.
    duracionAnimacion = std::max(duracionAnimacion, 0);
    // The length is raised to 0 first because clamp needs its lower bound not above the upper one.
    // A saved clock of 50 with a length of 30 becomes 30; with a length of -5, both become 0.
    relojAnimacion = std::clamp(relojAnimacion, 0, duracionAnimacion);
    relojMostrado = relojAnimacion;
    // The fire's handle is not in the save. Left empty, it lets ActualizarInterpolado launch a new
    // effect if the loaded fire is high enough.
    efectoFuego = TManejadorEfecto{};
    // A scaffold is not marked here, nor is a structure already withdrawn, unless it is of those
    // that remain when destroyed.
    if (!EsAndamio() &&
        ((estado & kEstadoEstructuraRetirada) == 0 || PermaneceAlDestruir())) {
        MarcarEnMapa();
    }
}
