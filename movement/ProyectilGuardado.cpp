// The projectile's save: its state, its weapon record field by field, its definitions by name,
// its flight by type, body, behaviour, net and obstacle. A load files it in the world.
#include <initializer_list>
#include <new>

#include "base/Archivo.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Obstaculo.h"
#include "movement/MovimientoProyectil.h"
#include "movement/Proyectil.h"
#include "world/ContextoSerializacion.h"
#include "world/IEntidadGraficaRed.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"

namespace {

// Takes untyped pointers so integers and floats can share one list, which means each field passed
// must be exactly 32 bits wide. The order of the list is the order in the archive.
void Pasar32(CArchivo* archivo, int* resultado, std::initializer_list<void*> campos) {
    for (void* campo : campos) {
        SerializarSiOk32(archivo, nullptr, resultado, campo);
    }
}

// Does nothing once an earlier step has failed, so calls can be chained without a test after each.
// A failure here is reported as 1, whatever code the archive gave.
void PasarVectores(CArchivo* archivo, int* resultado, std::initializer_list<TVector3*> vectores) {
    for (TVector3* vector : vectores) {
        if (*resultado == 0 && SerializarPunto(archivo, vector) != 0) *resultado = 1;
    }
}

void PasarBytes(CArchivo* archivo, int* resultado, void* datos, int bytes) {
    if (*resultado == 0 && archivo->SerializarBytes(datos, 1, bytes) != 0) {
        *resultado = 1;
    }
}

// Unlike the helpers around it, this one hands on the archive's own error code instead of turning
// it into 1.
void PasarBloque(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

// A flag byte read back as 0 or 1.
void PasarBool(CArchivo* archivo, int* resultado, bool* valor) {
    // The value travels through a byte of its own because reading an arbitrary byte straight into
    // a bool could leave it neither true nor false. A stored 7, for example, loads as true.
    uint8_t byte = *valor ? 1 : 0;
    PasarBytes(archivo, resultado, &byte, 1);
    *valor = byte != 0;
}

// A text of a fixed room, always ended on load.
template <int N>
void PasarTextoFijo(CArchivo* archivo, int* resultado, char (&texto)[N]) {
    PasarBytes(archivo, resultado, texto, N);
    // The last byte is overwritten when saving and after an error too, so a text has room for at
    // most N - 1 characters.
    texto[N - 1] = '\0';
}

void PasarTexto(CArchivo* archivo, int* resultado, char* texto, int tamano) {
    if (*resultado == 0 && archivo->SerializarTexto(texto, tamano) != 0) {
        *resultado = 1;
    }
}

}  // namespace

// One pass serves both directions, so the order of the calls is the save format: moving, adding or
// dropping a step changes what older saves mean. The first non-zero result is kept, and the later
// steps are skipped.
int CProyectil::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    // Marked initialised before any field is read, so that Eliminar, which ignores a projectile
    // without the mark, can undo a load that stops halfway. The world comes from the context and
    // is not part of the record.
    if (resultado == 0 && leyendo) {
        bInicializado = true;
        pMundo = contexto->DarMundo();
    }
    contexto->PonerProyectil(this);
    contexto->PonerEscenarioVisual(pMundo ? pMundo->DarEscenarioVisual() : nullptr);
    Pasar32(archivo, &resultado, {&nId, &nIdUnidad, &nIdTropa, &nIdObjetivo});
    PasarVectores(archivo, &resultado, {&vPuntoObjetivo});
    Pasar32(archivo, &resultado, {&nFlags});
    // The visibility word is only two bytes wide and has a mark on each side, passed at the same
    // points when saving and loading.
    if (resultado == 0) {
        resultado = archivo->SerializarMarca();
    }
    PasarBytes(archivo, &resultado, &wVisibilidad, 2);
    if (resultado == 0) {
        resultado = archivo->SerializarMarca();
    }
    Pasar32(archivo, &resultado, {&nUltimaVisibilidad, &nTicks, &fOrientacion});
    PasarVectores(archivo, &resultado, {&vPosicion, &vPuntoLanzamiento, &vPosicionObjetivo});
    PasarBloque(archivo, &resultado);
    if (resultado == 0) {
        resultado = SerializarArma(archivo);
    }
    PasarBloque(archivo, &resultado);
    // The reference helpers need pointers to non-const definitions that they can replace on load.
    // The locals supply them, and the members get the result back as const pointers.
    auto* defUnidad = const_cast<TDefUnidad*>(pDefUnidad);
    auto* defProyectil = const_cast<TDefProyectil*>(pDefProyectil);
    SerializarRefDefUnidad(archivo, contexto, &resultado, &defUnidad);
    SerializarRefDefProyectil(archivo, contexto, &resultado, &defProyectil);
    pDefUnidad = defUnidad;
    pDefProyectil = defProyectil;
    if (resultado == 0) {
        resultado = SerializarVuelo(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = cuerpo.Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = comportamiento.Serializar(archivo, contexto);
    }
    PasarBloque(archivo, &resultado);
    PasarTexto(archivo, &resultado, szFormacion, sizeof szFormacion);
    PasarBloque(archivo, &resultado);
    Pasar32(archivo, &resultado, {&nVida, &nTiempoVida});
    if (resultado == 0) {
        resultado = SerializarHabilidad(archivo);
    }
    // Must come after the vectors, because a loaded net is placed at vPuntoLanzamiento.
    if (resultado == 0) {
        resultado = SerializarRed(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarObstaculo(archivo, contexto);
    }
    // Filed only after the whole state has been read, so a record that fails earlier never enters
    // the id table.
    if (resultado == 0 && leyendo) {
        resultado = Archivar();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// A loaded projectile takes its saved id in the world; one the table gives to another projectile
// is refused.
int CProyectil::Archivar() {
    if (!pMundo) {
        return 1;
    }
    CTablaIds<CProyectil>& tabla = pMundo->DarIndiceProyectiles();
    const CProyectil* archivado = tabla.Buscar(nId);
    if (archivado) {
        return archivado == this ? 0 : 1;
    }
    if (tabla.Insertar(nId, this) != 0) {
        return 1;
    }
    // Keeps new ids clear of loaded ones. With a next id of 30, loading id 41 raises it to 42,
    // while loading id 12 leaves it at 30.
    if (tabla.DarSiguienteId() <= nId) {
        tabla.PonerSiguienteId(nId + 1);
    }
    return 0;
}

// The weapon record in the order of its fields, with two bytes of padding after the texts.
int CProyectil::SerializarArma(CArchivo* archivo) {
    int resultado = 0;
    PasarBool(archivo, &resultado, &tArma.fuegoAliado);
    PasarBool(archivo, &resultado, &tArma.infinito);
    // Pointers to whole arrays keep the length in the type, which PasarTextoFijo needs to deduce
    // N.
    for (char(*texto)[kLongitudTextoDefinicion] :
         {&tArma.estado, &tArma.municion, &tArma.objeto, &tArma.tipoVuelo, &tArma.unidad,
          &tArma.raza}) {
        PasarTextoFijo(archivo, &resultado, *texto);
    }
    uint8_t relleno[2] = {0, 0};
    PasarBytes(archivo, &resultado, relleno, sizeof relleno);
    // These 22 fields take 88 bytes. With two flag bytes and two of padding, the six texts must
    // fill the other 1536, 256 each, to reach the 1628 of kBytesArmaGuardada.
    Pasar32(archivo, &resultado,
            {&tArma.coefAreaA, &tArma.coefAreaB, &tArma.distanciaEmbestida, &tArma.mult,
             &tArma.radioArea, &tArma.rangoMax, &tArma.rangoMin, &tArma.ritmo, &tArma.periodo,
             &tArma.precision, &tArma.tipoDanyo, &tArma.usos, &tArma.tipo, &tArma.velVuelo,
             &tArma.zonaInf, &tArma.tipologiaDanyo, &tArma.danyo.melee, &tArma.danyo.proyectil,
             &tArma.danyo.incendio, &tArma.danyo.golpe, &tArma.danyo.edificio, &tArma.flags});
    return resultado;
}

int CProyectil::SerializarVuelo(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool conVuelo = pVuelo != nullptr;
    int32_t tipo = pVuelo ? pVuelo->DarTipoVuelo() : 0;
    int resultado = 0;
    PasarBool(archivo, &resultado, &conVuelo);
    if (resultado != 0 || !conVuelo) {
        return resultado;
    }
    Pasar32(archivo, &resultado, {&tipo});
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The saved type decides which flight is built, so the object has to exist before its own
        // record can be read into it. The global CrearVuelo is named with :: because the member of
        // the same name hides it.
        delete pVuelo;
        pVuelo = ::CrearVuelo(tipo);
        if (!pVuelo) {
            return 1;
        }
    }
    return resultado != 0 ? resultado : pVuelo->Serializar(archivo, contexto);
}

// By its exact name; a name no loaded ability has loads as none.
int CProyectil::SerializarHabilidad(CArchivo* archivo) {
    int32_t presente = pszHabilidad ? 1 : 0;
    int resultado = 0;
    Pasar32(archivo, &resultado, {&presente});
    // Only an exact 1 means that a name follows; any other value leaves the projectile without an
    // ability.
    if (resultado != 0 || presente != 1) {
        pszHabilidad = nullptr;
        return resultado;
    }
    char nombre[kLongitudTextoDefinicion] = {};
    if (archivo->Escribiendo()) {
        CopiarTexto(nombre, pszHabilidad);
    }
    PasarBloque(archivo, &resultado);
    PasarTexto(archivo, &resultado, nombre, sizeof nombre);
    PasarBloque(archivo, &resultado);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Points at the name held by the definition, since the local buffer is gone when the
        // method returns.
        const TDefHabilidad* habilidad = BuscarDefHabilidad(DarNombreHabilidad(nombre));
        pszHabilidad = habilidad ? habilidad->nombre : nullptr;
    }
    return resultado;
}

// The three values the net entity was made with; a load makes it again where it was thrown.
int CProyectil::SerializarRed(CArchivo* archivo) {
    int32_t presente = pRed ? 1 : 0;
    float valores[3] = {};
    if (pRed) {
        valores[0] = pRed->DarOrientacion();
        valores[1] = pRed->DarAncho();
        valores[2] = pRed->DarFondo();
    }
    int resultado = 0;
    Pasar32(archivo, &resultado, {&presente});
    if (resultado != 0 || presente != 1) {
        return resultado;
    }
    Pasar32(archivo, &resultado, {&valores[0], &valores[1], &valores[2]});
    if (resultado != 0 || archivo->Escribiendo()) {
        return resultado;
    }
    // The three values are already read by now, so without a visual world the archive is still at
    // the right place and the load goes on without a net entity.
    IEscenarioVisual* escenario = pMundo ? pMundo->DarEscenarioVisual() : nullptr;
    pRed = escenario ? escenario->CrearEntidadGraficaRed() : nullptr;
    if (pRed && pRed->Init(vPuntoLanzamiento, valores[0], valores[1], valores[2]) == 0) {
        pRed->Registrar();
    }
    return 0;
}

// A loaded obstacle joins the world's list and table unless the table holds its id already: then
// it is freed.
int CProyectil::SerializarObstaculo(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = pObstaculo != nullptr;
    int resultado = 0;
    PasarBool(archivo, &resultado, &presente);
    if (resultado != 0 || !presente) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        return pObstaculo->Serializar(archivo, contexto);
    }
    auto* obstaculo = new (std::nothrow) CObstaculo;
    if (!obstaculo || obstaculo->Serializar(archivo, contexto) != 0 || !pMundo) {
        delete obstaculo;
        return 1;
    }
    CTablaIds<CObstaculo>& tabla = pMundo->DarTablaObstaculos();
    // Neither case fails the load: the projectile simply goes on without this obstacle.
    if (tabla.Buscar(obstaculo->id) || tabla.Insertar(obstaculo->id, obstaculo) != 0) {
        delete obstaculo;
        return 0;
    }
    obstaculo->PonerTablaEntes(&pMundo->DarTablaEntes());
    // If the list can't take it, the table entry goes before the obstacle is freed, so the table
    // never keeps a pointer to freed memory.
    if (!pMundo->DarObstaculos().Anyadir(obstaculo)) {
        tabla.Quitar(obstaculo->id);
        delete obstaculo;
        return 1;
    }
    // Held only once both the table and the list have it, so no failure path above leaves this
    // member pointing at a freed obstacle.
    pObstaculo = obstaculo;
    return 0;
}
