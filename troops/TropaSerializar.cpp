// The troop's block of a saved game, in both directions: its own fields in groups between steps
// and version marks, then its members (each behind a presence byte, the polymorphic ones behind
// their factory number too), its soldiers, its formation rows, its effects and what it carries.
// A load rebuilds at the end what the block does not hold.
#include <initializer_list>
#include <new>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ExploracionTropa.h"
#include "combat/FabricaComportamientos.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/EmisorTropa.h"
#include "movement/presentation/FabricaEmisores.h"
#include "movement/presentation/IconosTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/FabricaUnidades.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// The formation's corners: four points of x and z.
constexpr int32_t kNumEsquinas = 4;
// The fewest bytes a saved formation row takes (its fields with no slot), so that a row count
// read cannot ask for more rows than the bytes left could hold.
constexpr int64_t kBytesMinimosFila = 48;
// The banner count is stored in one byte.
constexpr int kMaxPendonesGuardados = 255;

void Paso(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

void Marca(CArchivo* archivo, int* resultado) {
    if (*resultado == 0 && archivo->SerializarMarca() != 0) {
        *resultado = 1;
    }
}

void Pasar8(CArchivo* archivo, int* resultado, std::initializer_list<uint8_t*> campos) {
    for (uint8_t* campo : campos) {
        if (*resultado == 0 && archivo->SerializarBytes(campo, 1, 1) != 0) {
            *resultado = 1;
        }
    }
}

void Pasar32(CArchivo* archivo, int* resultado, std::initializer_list<void*> campos) {
    for (void* campo : campos) {
        SerializarSiOk32(archivo, nullptr, resultado, campo);
    }
}

void PasarListaEnteros(CArchivo* archivo, int* resultado, CLista<int32_t>* lista) {
    if (*resultado == 0 && archivo->SerializarListaEnteros(lista) != 0) {
        *resultado = 1;
    }
}

// A presence byte; true when something follows it.
bool PasarPresencia(CArchivo* archivo, int* resultado, bool* presente) {
    if (*resultado == 0 && archivo->SerializarBool(presente) != 0) {
        *resultado = 1;
    }
    return *resultado == 0 && *presente;
}

// A member object: presence, then its own block; loading makes it with new first.
template <class T>
void PasarMiembro(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                  T** miembro) {
    bool presente = *miembro != nullptr;
    if (!PasarPresencia(archivo, resultado, &presente)) {
        return;
    }
    if (!archivo->Escribiendo()) {
        *miembro = new (std::nothrow) T;
    }
    SerializarObjetoSiOk(archivo, contexto, resultado, *miembro);
}

// A polymorphic member: presence, its factory number and its own block. Loading makes it through
// crear, which answers null for a number that makes no member of this kind (an error).
template <class T, class FCrear>
void SerializarMiembroPolimorfico(CArchivo* archivo, CContextoSerializacion* contexto,
                                  int* resultado, T** miembro, int32_t tipo, FCrear crear) {
    bool presente = *miembro != nullptr;
    if (!PasarPresencia(archivo, resultado, &presente)) {
        return;
    }
    Pasar32(archivo, resultado, {&tipo});
    if (*resultado == 0 && !archivo->Escribiendo()) {
        *miembro = crear(tipo);
    }
    SerializarObjetoSiOk(archivo, contexto, resultado, *miembro);
}

// An owned list of a factory family: a count, then per element presence, its number and its own
// block. Loading appends each element the factory makes before reading it, so that the list owns
// it whatever the read gives; the list is empty before a load.
template <class T, class FTipo, class FCrear>
void PasarListaPorTipo(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                       CLista<T*>* lista, FTipo tipoDe, FCrear crear) {
    int32_t cuenta = lista->DarNumElementos();
    if (*resultado != 0 || !SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    const bool cargando = !archivo->Escribiendo();
    const TNodoLista<T*>* nodo = lista->DarCabeza();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        T* elemento = cargando ? nullptr : nodo->elemento;
        nodo = cargando ? nullptr : nodo->siguiente;
        bool presente = elemento != nullptr;
        int32_t tipo = elemento ? tipoDe(elemento) : -1;
        if (!PasarPresencia(archivo, resultado, &presente)) {
            continue;
        }
        Pasar32(archivo, resultado, {&tipo});
        if (*resultado == 0 && cargando) {
            elemento = crear(tipo);
            if (!elemento || !lista->Anyadir(elemento)) {
                delete elemento;
                elemento = nullptr;
            }
        }
        SerializarObjetoSiOk(archivo, contexto, resultado, elemento);
    }
}

// The destination banners: presence of the banner object, the count in one byte, then each
// banner's point and wall section (-1 the ground). Loading needs the banner object and plants
// the saved banners in place of any it holds (a loaded patrol plants its own first).
void SerializarPendonesDestino(CArchivo* archivo, int* resultado, CPendonTropa* pendon) {
    bool presente = pendon != nullptr;
    if (!PasarPresencia(archivo, resultado, &presente)) {
        return;
    }
    const bool escribiendo = archivo->Escribiendo();
    int cuenta = pendon ? pendon->DarPendones().DarNumElementos() : 0;
    if (!pendon || (escribiendo && cuenta > kMaxPendonesGuardados) ||
        archivo->SerializarByteEntero(&cuenta) != 0) {
        *resultado = 1;
        return;
    }
    if (!escribiendo) {
        pendon->QuitarTodos();
    }
    const TNodoLista<TPendon>* nodo = pendon->DarPendones().DarCabeza();
    for (int i = 0; i < cuenta && *resultado == 0; i++) {
        TPendon guardado = escribiendo ? nodo->elemento : TPendon{};
        nodo = escribiendo ? nodo->siguiente : nullptr;
        if (SerializarPunto(archivo, &guardado.posicion) != 0 ||
            archivo->SerializarEntero32(&guardado.idMuralla) != 0) {
            *resultado = 1;
        } else if (!escribiendo) {
            pendon->CrearPendonEn(guardado.posicion, guardado.idMuralla);
        }
    }
}

// A troop's carrier is an assault tower's occupancy; any other kind is no member of a troop.
COcupacionTorreAsalto* CrearOcupacionTropa(int32_t tipo) {
    return tipo == OCUPACION_TORRE_ASALTO ? static_cast<COcupacionTorreAsalto*>(CrearOcupacion(tipo))
                                          : nullptr;
}

// A troop's emitter is one of the troop kinds; a structure's or a soldier's is not.
CEmisorTropa* CrearEmisorDeTropa(int32_t tipo) {
    return tipo >= EMISOR_TROPA && tipo <= EMISOR_TORRE_ASALTO
               ? static_cast<CEmisorTropa*>(CrearEmisorTropa(tipo))
               : nullptr;
}

}  // namespace

int TEfectoTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    Pasar32(archivo, &resultado, {&ticks});
    auto* leida = const_cast<TDefHabilidad*>(habilidad);
    SerializarRefHabilidad(archivo, contexto, &resultado, &leida);
    habilidad = leida;
    Pasar32(archivo, &resultado, {&x, &z, &extra});
    Paso(archivo, &resultado);
    return resultado;
}

int CTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int resultado = 0;
    if (cargando) {
        End();
        resultado = VaciarContenedores();
    }
    SerializarCabecera(archivo, contexto, &resultado);
    SerializarCampos(archivo, contexto, &resultado);
    SerializarGeometria(archivo, contexto, &resultado);
    SerializarMiembros(archivo, contexto, &resultado);
    SerializarListas(archivo, contexto, &resultado);
    SerializarUnidades(archivo, contexto, &resultado);
    SerializarFormacion(archivo, contexto, &resultado);
    SerializarArmas(archivo, contexto, &resultado);
    SerializarAnexos(archivo, contexto, &resultado);
    if (resultado == 0 && cargando) {
        TerminarCarga(contexto);
    }
    Paso(archivo, &resultado);
    return resultado;
}

// The entity, the type, the icons and banners and the interface's marks.
void CTropa::SerializarCabecera(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado) {
    const bool cargando = !archivo->Escribiendo();
    Paso(archivo, resultado);
    if (*resultado == 0) {
        *resultado = CEnte::Serializar(archivo, contexto);
    }
    // Its soldiers find their troop by its id: an id another entity holds is no troop of a save.
    CMundo* mundo = DarMundo();
    if (*resultado == 0 && cargando && mundo && DarHandle() != -1 &&
        mundo->DarTablaEntes().BuscarHandle(DarHandle()) != this) {
        *resultado = 1;
    }
    auto* leido = const_cast<TDefUnidad*>(tipo);
    SerializarRefDefUnidad(archivo, contexto, resultado, &leido);
    tipo = leido;
    Marca(archivo, resultado);
    bool conIconos = iconos != nullptr;
    bool conPendon = pendon != nullptr;
    PasarPresencia(archivo, resultado, &conIconos);
    PasarPresencia(archivo, resultado, &conPendon);
    if (*resultado == 0 && cargando && (conIconos || conPendon)) {
        iconos = conIconos ? new (std::nothrow) CIconosTropa : nullptr;
        pendon = conPendon ? new (std::nothrow) CPendonTropa : nullptr;
        *resultado = IniciarIconos();
    }
    int32_t valorIconos = iconos ? iconos->DarNumeroGrupo() : 0;
    Pasar32(archivo, resultado, {&valorIconos});
    if (*resultado == 0 && cargando && iconos) {
        iconos->PonerNumeroGrupo(valorIconos);
    }
    Pasar32(archivo, resultado, {&marcas, &peticionResalte});
    Marca(archivo, resultado);
}

// The marks, counters, ids and state words, between their steps and marks.
void CTropa::SerializarCampos(CArchivo* archivo, CContextoSerializacion*, int* resultado) {
    Paso(archivo, resultado);
    Pasar8(archivo, resultado, {&marcaIA, &enTorre, &marcaGuardada});
    Paso(archivo, resultado);
    Pasar32(archivo, resultado,
            {&idConstruccion, &idEstructuraEntrada, &idEspejismo, &idPuenteColocacion,
             &unidadesAsignadas, &unidadesConAccion, &mana, &cuentaDiez, &vida, &unidadesVivas,
             &soldadosQuemandose, &contadorComportamiento, &tickRegeneracion, &radioVision,
             &cuentaHabilidad, &valorHabilidad, &contadorEfectos, &ticks});
    Paso(archivo, resultado);
    Pasar32(archivo, resultado,
            {&opciones, &flags, &bloqueos, &habilidadesActivas[0], &habilidadesActivas[1],
             &tickRegion, &valorGuardado});
    Marca(archivo, resultado);
    Pasar32(archivo, resultado, {&tickMarcaCeldas, &banderasVision});
    Marca(archivo, resultado);
    Paso(archivo, resultado);
    Pasar32(archivo, resultado, {&idUnidadVinculada, &idFuenteRegeneracion});
    Paso(archivo, resultado);
    Paso(archivo, resultado);
    Paso(archivo, resultado);
    if (*resultado == 0 &&
        archivo->SerializarTexto(formacionPendiente, kLongitudFormacionPendiente) != 0) {
        *resultado = 1;
    }
}

// The point it sees from, the formation's corners, box and extent.
void CTropa::SerializarGeometria(CArchivo* archivo, CContextoSerializacion*, int* resultado) {
    Paso(archivo, resultado);
    SerializarFinitosSiOk(archivo, resultado, {&puntoVision[0], &puntoVision[1], &puntoVision[2]});
    int32_t numEsquinas = kNumEsquinas;
    Pasar32(archivo, resultado, {&numEsquinas});
    if (*resultado == 0 && numEsquinas != kNumEsquinas) {
        *resultado = 1;
    }
    for (float& coordenada : esquinas) {
        SerializarFinitosSiOk(archivo, resultado, {&coordenada});
    }
    SerializarFinitosSiOk(archivo, resultado, {&caja[0], &caja[1], &caja[2], &caja[3]});
    SerializarFinitosSiOk(archivo, resultado, {&anchoFormacion, &fondoFormacion});
}

// The sub-objects, which take the troop from the context as they load.
void CTropa::SerializarMiembros(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado) {
    CMundo* mundo = DarMundo();
    contexto->PonerTropa(this);
    contexto->PonerEscenarioVisual(mundo ? mundo->DarEscenarioVisual() : nullptr);
    contexto->PonerMundo(mundo);
    Paso(archivo, resultado);
    PasarMiembro(archivo, contexto, resultado, &proyectil);
    PasarMiembro(archivo, contexto, resultado, &movimiento);
    PasarMiembro(archivo, contexto, resultado, &cuerpoDepuracion);
    // The controller is part of the troop: always there, loaded in place.
    bool conControl = true;
    if (PasarPresencia(archivo, resultado, &conControl)) {
        *resultado = control.Serializar(archivo, contexto);
    } else if (*resultado == 0) {
        *resultado = 1;
    }
    SerializarMiembroPolimorfico(archivo, contexto, resultado, &cerebro,
                                 cerebro ? cerebro->DarTipoCerebro() : -1, CrearCerebroTropa);
    SerializarMiembroPolimorfico(
        archivo, contexto, resultado, &comportamiento,
        comportamiento ? comportamiento->DarTipoComportamientoTropa() : -1,
        CrearComportamientoTropa);
    PasarMiembro(archivo, contexto, resultado, &exploracion);
    // The reference saver keeps the registry's records as it finds them.
    CVectorDinamico<TDefHabilidad*> marcadas;
    for (int32_t i = 0; i < habilidadesMarcadas.DarNumElementos() && *resultado == 0; i++) {
        if (marcadas.Insertar(const_cast<TDefHabilidad*>(habilidadesMarcadas[i]), -1) != 0) {
            *resultado = 1;
        }
    }
    SerializarVectorHabilidades(archivo, contexto, resultado, &marcadas);
    for (int32_t i = 0; i < marcadas.DarNumElementos() && *resultado == 0 &&
                        !archivo->Escribiendo();
         i++) {
        if (habilidadesMarcadas.Insertar(marcadas[i], -1) != 0) {
            *resultado = 1;
        }
    }
}

// The ids of nearby obstacles, mirages, reserves and soldiers awaited.
void CTropa::SerializarListas(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado) {
    Paso(archivo, resultado);
    PasarListaEnteros(archivo, resultado, &obstaculosCercanos);
    PasarListaEnteros(archivo, resultado, &espejismos);
    SerializarVectorEnteros(archivo, contexto, resultado, &reservas);
    SerializarVectorEnteros(archivo, contexto, resultado, &idsPendientes);
}

// The soldiers, each after its class code: 13 a soldier, 14 a critter.
void CTropa::SerializarUnidades(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado) {
    PasarListaPorTipo(
        archivo, contexto, resultado, &unidades,
        [](const CUnidad* unidad) { return unidad->DarCodigoClase(); }, CrearUnidadPorTipo);
    contexto->PonerDuenyoEsTropa(1);
    contexto->PonerTropa(this);
}

// The formation block, then the machine's obstacle.
void CTropa::SerializarFormacion(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado) {
    Paso(archivo, resultado);
    SerializarFilas(archivo, contexto, resultado);
    Paso(archivo, resultado);
    Pasar32(archivo, resultado, {&idCenturion, &idMedico, &idMaquina});
    auto* tripulacion = const_cast<TDefUnidad*>(tipoTripulacion);
    SerializarRefDefUnidad(archivo, contexto, resultado, &tripulacion);
    tipoTripulacion = tripulacion;
    Paso(archivo, resultado);
    auto* def = const_cast<CDefFormacion*>(formacion);
    SerializarRefDefFormacion(archivo, contexto, resultado, &def);
    formacion = def;
    Pasar32(archivo, resultado, {&filaDelante});
    Paso(archivo, resultado);
    SerializarObstaculoTropa(archivo, contexto, resultado, this, DarMundo());
}

// The row and soldier counts, then the rows: as many as numFilas says, made before they load.
void CTropa::SerializarFilas(CArchivo* archivo, CContextoSerializacion* contexto,
                             int* resultado) {
    const bool cargando = !archivo->Escribiendo();
    int32_t filasGuardadas = numFilas;
    Pasar32(archivo, resultado, {&filasGuardadas, &numUnidadesFormacion, &numEspeciales});
    int32_t cuenta = numFilas;
    if (*resultado != 0 || !SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    if (cargando) {
        if (cuenta != filasGuardadas || !CuentaLegible(archivo, cuenta, kBytesMinimosFila)) {
            *resultado = 1;
            return;
        }
        CFilaFormacion* nuevas = cuenta > 0 ? new (std::nothrow) CFilaFormacion[cuenta] : nullptr;
        if (cuenta > 0 && !nuevas) {
            *resultado = 1;
            return;
        }
        delete[] filas;
        filas = nuevas;
        numFilas = cuenta;
    }
    for (int32_t f = 0; f < cuenta; f++) {
        SerializarObjetoSiOk(archivo, contexto, resultado, &filas[f]);
    }
}

// The effects, the formation's weapon state, the weapon and the targets.
void CTropa::SerializarArmas(CArchivo* archivo, CContextoSerializacion* contexto,
                             int* resultado) {
    SerializarVectorObjetos(archivo, contexto, resultado, &efectos);
    auto* entrada = const_cast<TDanyoNombrado*>(armasFormacion);
    SerializarRefEntradaDefUnidad(archivo, contexto, resultado, &entrada,
                                  const_cast<TDefUnidad*>(tipo));
    armasFormacion = entrada;
    auto* armaLeida = const_cast<TDefArma*>(arma);
    SerializarRefDefArma(archivo, contexto, resultado, &armaLeida);
    arma = armaLeida;
    Paso(archivo, resultado);
    Pasar32(archivo, resultado, {&idTropaObjetivo, &idEstructuraObjetivo});
    Paso(archivo, resultado);
}

// Banners, carrier, emitter, soldiers set apart, AI properties, training queue and zones.
void CTropa::SerializarAnexos(CArchivo* archivo, CContextoSerializacion* contexto,
                              int* resultado) {
    SerializarPendonesDestino(archivo, resultado, pendon);
    SerializarMiembroPolimorfico(archivo, contexto, resultado, &ocupacion,
                                 ocupacion ? ocupacion->DarTipo() : -1, CrearOcupacionTropa);
    SerializarEmisorTropa(archivo, contexto, resultado);
    PasarListaEnteros(archivo, resultado, &unidadesApartadas);
    SerializarPropiedadesIA(archivo, contexto, resultado);
    if (*resultado == 0) {
        *resultado = SerializarColaEntrenamiento(archivo, contexto);
    }
    CMundo* mundo = DarMundo();
    SerializarListaEntradasZona(archivo, contexto, resultado, &zonas,
                                mundo ? &mundo->DarListaZonas() : nullptr);
}

void CTropa::SerializarPropiedadesIA(CArchivo* archivo, CContextoSerializacion* contexto,
                                     int* resultado) {
    PasarListaPorTipo(
        archivo, contexto, resultado, &propiedadesIA,
        [](const CPropiedadIA* propiedad) { return propiedad->DarTipo(); },
        CrearPropiedadIAPorTipo);
}

void CTropa::SerializarEmisorTropa(CArchivo* archivo, CContextoSerializacion* contexto,
                                   int* resultado) {
    auto* emisorTropa = dynamic_cast<CEmisorTropa*>(DarEmisor());
    SerializarMiembroPolimorfico(archivo, contexto, resultado, &emisorTropa,
                                 emisorTropa ? emisorTropa->DarTipo() : -1, CrearEmisorDeTropa);
    if (!archivo->Escribiendo() && emisorTropa) {
        PonerEmisor(emisorTropa);
    }
}

void CTropa::TerminarCarga(CContextoSerializacion* contexto) {
    CCivilizacion* nueva = contexto->DarCivilizacion();
    (void)RestablecerTrasCarga(nueva, contexto->DarDatosIA());
    civilizacion = nueva;
    if (exploracion) {
        exploracion->PonerMapaExploracion(nueva ? nueva->DarMapaExploracion() : nullptr);
    }
    esperaVista = 0;
    receptor = nullptr;
    valorOyente = 0;
}
