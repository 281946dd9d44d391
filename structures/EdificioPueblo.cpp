/*
 * Stands a village building on the ground, shows it, wears it down by stages and saves it. Colocar
 * binds it to its definition record and works out position, heading and first geometry;
 * CrearModelo then asks the visual world for a graphic object, which later calls find again
 * through the stored id. Lost hit points choose a stage, the stage chooses a geometry name, and
 * that same name leads to the shadow grid. The shadow passes share one walk over the texels, so
 * position and heading must stay the same between saving the ground's colours and putting them
 * back.
 */
#include "structures/EdificioPueblo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Texto.h"
#include "defs/DefPueblo.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "structures/PasoGuardadoPueblo.h"
#include "structures/SombraSuelo.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGraficoConMemoria.h"
#include "world/ITerrenoVisual.h"

namespace {

constexpr const char* kCarpetaModelos = ".\\OBJ\\";
constexpr float kRadianesPorGrado = 0.017453292f;
constexpr float kGradosPorRadian = 57.29578f;

// Shadow cells of a building near the edge can land outside the colour map, so the shadow passes
// ask here before they read or write a texel.
bool DentroColor(const ITerrenoVisual* terreno, int columna, int fila) {
    return columna >= 0 && fila >= 0 && columna < terreno->DarAnchoColor() &&
           fila < terreno->DarAltoColor();
}

// A name behind its presence byte, in a block of its own: written from the name (null: absent),
// or read into the buffer (empty when absent).
void PasarNombre(TPasoGuardadoPueblo* paso, const char* nombre, char* leido, int tamano) {
    paso->Bloque();
    if (paso->Presencia(nombre != nullptr)) {
        if (paso->Leyendo()) {
            paso->Texto(leido, tamano);
        } else if (paso->Bien() && paso->archivo->EscribirTexto(nombre) != 0) {
            // The name goes straight to the archive rather than through a step method, so its
            // failure has to be copied into the step's result here.
            paso->resultado = 1;
        }
    }
    paso->Bloque();
}

}  // namespace

// Hit points start at 0, which DarEtapa reads as a total loss. PonerVida has to run before
// ElegirGeometria, or the building takes its last damage stage.
void CEdificioPueblo::Colocar(const TEdificioPueblo* nuevo, const TVector2D& pueblo,
                              float anguloPueblo) {
    registro = nuevo;
    visual = BuscarDefVisual(nuevo->motor);
    vida = 0;
    // The record's offset is in the village's own axes, so it is turned by the village's heading
    // before the village's position is added.
    posicion = pueblo.Sumar(CrearVector2D(nuevo->posicion[0], nuevo->posicion[1]).Rotar(anguloPueblo));
    angulo = nuevo->orientacion + anguloPueblo;
    NormalizarAnguloPi(&angulo);
    const bool conEntrada = visual && visual->normal.DarNumElementos() > 0;
    CopiarTextoCortado(modelo, sizeof modelo, conEntrada ? visual->normal[0]->objeto : nuevo->motor);
    CopiarTextoCortado(geometria, sizeof geometria, conEntrada ? visual->normal[0]->geometria : "");
}

IObjetoGraficoConMemoria* CEdificioPueblo::DarObjetoGrafico(IEscenarioVisual* escenario) const {
    return escenario && idModelo != -1 ? escenario->BuscarObjetoConMemoria(idModelo) : nullptr;
}

void CEdificioPueblo::CrearModelo(IEscenarioVisual* escenario, float altura) {
    if (!escenario) {
        return;
    }
    const bool suave = visual && (visual->flags & FLAG_SMOOTH_NIEBLA) != 0;
    idModelo = escenario->CrearObjetoConMemoria(kCarpetaModelos, modelo, suave);
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico(escenario);
    // An id that leads to no object becomes -1 again, so later calls see a building without a
    // model.
    if (!grafico) {
        idModelo = -1;
        return;
    }
    if (geometria[0] != '\0') {
        grafico->PonerGeometria(geometria);
    } else {
        grafico->PonerObjeto(0);
    }
    Mostrar(grafico, altura);
}

void CEdificioPueblo::Mostrar(IObjetoGraficoConMemoria* grafico, float altura) const {
    TCuaternion orientacion;
    orientacion.RotacionY(-angulo);
    grafico->PonerVisible(true);
    grafico->PonerTransformacion(orientacion, CrearVector3(posicion.x, altura, posicion.z));
    grafico->Sincronizar();
}

// The saved texels are dropped, not painted back: RestaurarSombra has to run first if the shadow
// is to leave the terrain. The id is reset, so a second call hands nothing back.
void CEdificioPueblo::Liberar(IEscenarioVisual* escenario) {
    if (escenario && idModelo != -1) {
        escenario->LiberarObjetoConMemoria(idModelo);
    }
    idModelo = -1;
    texeles.Liberar();
}

// --- damage stages ---

bool CEdificioPueblo::EsDestruible() const {
    return registro && (registro->flags & FLAG_DESTRUIBLE) != 0;
}

// Splits the building's share of hit points into one more band than there are damage entries. With
// 3 entries and 100 points, 76 left gives 24 * 4 / 100 = 0, 75 left gives 1, 50 left gives 2, and
// 0 left gives 4, capped to 3.
int32_t CEdificioPueblo::DarEtapa(int32_t vidaPorEdificio) const {
    const int64_t etapas = visual ? visual->destruccion.DarNumElementos() : 0;
    if (vidaPorEdificio <= 0) {
        return 0;
    }
    // The 64-bit type keeps the product below from overflowing, and more hit points than the share
    // count as no loss.
    const int64_t perdida = std::max<int64_t>(0, static_cast<int64_t>(vidaPorEdificio) - vida);
    return static_cast<int32_t>(std::min(perdida * (etapas + 1) / vidaPorEdificio, etapas));
}

bool CEdificioPueblo::ElegirGeometria(int32_t vidaPorEdificio) {
    if (!visual) {
        return false;
    }
    const int32_t etapa = DarEtapa(vidaPorEdificio);
    // Stage 0 is the undamaged look, so stage n reads destruction entry n - 1.
    const TGeometriaVisual* entrada = etapa > 0                              ? visual->destruccion[etapa - 1]
                                      : visual->normal.DarNumElementos() > 0 ? visual->normal[0]
                                                                             : nullptr;
    const char* nueva = entrada ? entrada->geometria : "";
    if (std::strcmp(nueva, geometria) == 0) {
        return false;
    }
    CopiarTextoCortado(geometria, sizeof geometria, nueva);
    return true;
}

void CEdificioPueblo::MostrarGeometria(IEscenarioVisual* escenario) const {
    if (IObjetoGraficoConMemoria* grafico = DarObjetoGrafico(escenario)) {
        grafico->PonerGeometria(geometria);
        grafico->PonerVisible(true);
    }
}

// Only the stored name changes; MostrarGeometria and the shadow passes bring it to the screen.
void CEdificioPueblo::PonerRuinas() {
    if (!visual) {
        return;
    }
    const int etapas = visual->destruccion.DarNumElementos();
    const char* ruinas = visual->roto.geometria[0] != '\0' ? visual->roto.geometria
                         : etapas > 0                      ? visual->destruccion[etapas - 1]->geometria
                                                           : "";
    CopiarTextoCortado(geometria, sizeof geometria, ruinas);
}

// --- the shadow in the terrain's colour map ---

const TGeometriaVisual* CEdificioPueblo::BuscarEntrada() const {
    if (!visual) {
        return nullptr;
    }
    // The building keeps only the geometry's name, so its entry is found by text, ignoring case.
    // Normal entries are tried first, then damage stages, then the ruins; a name used twice gives
    // the first entry's shadow.
    auto igual = [this](const TGeometriaVisual* g) {
        return g && CompararSinMayusculas(g->geometria, geometria) == 0;
    };
    for (const CVectorGeometrias* lista : {&visual->normal, &visual->destruccion}) {
        for (int i = 0; i < lista->DarNumElementos(); i++) {
            if (igual((*lista)[i])) return (*lista)[i];
        }
    }
    return igual(&visual->roto) ? &visual->roto : nullptr;
}

const CMatriz2D<uint8_t>* CEdificioPueblo::DarRejillaSombra() const {
    const TGeometriaVisual* entrada = BuscarEntrada();
    return entrada && entrada->sombra.EsValida() && entrada->sombra.DarFilas() > 0
               ? &entrada->sombra
               : nullptr;
}

// Centres the grid on the building, turns it and converts to texels, two to a world unit. With
// heading 0, posicion.x at 10 and 4 columns, column 0 gives u = -2, then (-1 + 10) * 2 + 0.5 =
// 18.5, so texel column 18.
template <class F>
void CEdificioPueblo::RecorrerTexeles(int filas, int columnas, F visitar) const {
    // Shadows turn by whole quarter turns: the heading to the nearest 90 degrees.
    const int grados = TruncarCoordenada(angulo * kGradosPorRadian + 45.0f);
    const float s = static_cast<float>(grados / 90 * 90) * kRadianesPorGrado;
    const float coseno = std::cos(s);
    const float seno = std::sin(s);
    for (int b = 0; b < filas; b++) {
        for (int e = 0; e < columnas; e++) {
            const auto u = static_cast<float>(e - columnas / 2);
            const auto v = static_cast<float>(b - filas / 2);
            const int columna = TruncarCoordenada(
                (u * 0.5f * coseno - v * 0.5f * seno + posicion.x) * 2.0f + 0.5f);
            const int fila = TruncarCoordenada(
                (u * 0.5f * seno + v * 0.5f * coseno + posicion.z) * 2.0f + 0.5f);
            visitar(b, e, columna, fila);
        }
    }
}

void CEdificioPueblo::RestaurarSombra(ITerrenoVisual* terreno) {
    // Whatever the geometry shows now, the texels saved under the old one go back, once.
    if (terreno && texeles.EsValida()) {
        // The size comes from the saved texels, not from the current grid, which may belong to
        // another geometry by now.
        RecorrerTexeles(texeles.DarFilas(), texeles.DarColumnas(),
                        [&](int b, int e, int c, int f) {
                            if (DentroColor(terreno, c, f)) terreno->PonerColor(c, f, texeles[b][e]);
                        });
    }
    texeles.Liberar();
}

// Has to run while the building's own shadow is off the terrain, or the darkened colours would be
// saved as the ground's.
void CEdificioPueblo::GuardarSombra(ITerrenoVisual* terreno) {
    const CMatriz2D<uint8_t>* rejilla = DarRejillaSombra();
    if (!terreno || !rejilla || texeles.Init(rejilla->DarFilas(), rejilla->DarColumnas()) != 0) {
        return;
    }
    RecorrerTexeles(texeles.DarFilas(), texeles.DarColumnas(), [&](int b, int e, int c, int f) {
        // The 0 for a cell off the map is only a filler; RestaurarSombra skips such cells by the
        // same test.
        texeles[b][e] = DentroColor(terreno, c, f) ? terreno->DarColor(c, f) : 0;
    });
}

void CEdificioPueblo::PintarSombra(ITerrenoVisual* terreno) const {
    const CMatriz2D<uint8_t>* rejilla = DarRejillaSombra();
    if (!terreno || !rejilla) {
        return;
    }
    RecorrerTexeles(rejilla->DarFilas(), rejilla->DarColumnas(), [&](int b, int e, int c, int f) {
        if (DentroColor(terreno, c, f)) {
            // Darkens the colour found there, so overlapping shadows of two buildings build on
            // each other. That is why restoring and saving for all of them should come before
            // painting.
            terreno->PonerColor(c, f, OscurecerColor(terreno->DarColor(c, f), (*rejilla)[b][e]));
        }
    });
}

// --- save and load ---

int CEdificioPueblo::Serializar(CArchivo* archivo, TDefPueblo* pueblo,
                                IEscenarioVisual* escenario, float altura) {
    TPasoGuardadoPueblo paso{archivo};
    paso.Bloque();
    paso.Entero(&vida);
    paso.Entero(&posicion.x);
    paso.Entero(&posicion.z);
    paso.Entero(&angulo);
    paso.Bloque();
    SerializarRefEntradaDefEstructura(archivo, nullptr, &paso.resultado, &registro, pueblo);
    // A building stands for a record of its village's definition: loading none is an error.
    if (paso.Leyendo() && paso.Bien() && !registro) {
        paso.resultado = 1;
    }
    char nombreVisual[kLongitudTextoDefinicion] = {};
    PasarNombre(&paso, visual ? visual->nombre : nullptr, nombreVisual, sizeof nombreVisual);
    if (paso.Leyendo() && paso.resultado == 0) {
        visual = nombreVisual[0] != '\0' ? BuscarDefVisual(nombreVisual) : nullptr;
        // A saved name with no matching definition fails the load, while an absent name is a valid
        // building without a visual.
        paso.resultado = nombreVisual[0] != '\0' && !visual ? 1 : 0;
    }
    for (char* texto : {modelo, geometria}) {
        paso.Bloque();
        paso.Texto(texto, kLongitudNombreEstructura);
        paso.Bloque();
    }
    IObjetoGraficoConMemoria* grafico = DarObjetoGrafico(escenario);
    int32_t malla = grafico ? grafico->DarObjeto() : 0;
    const bool conModelo = paso.Presencia(grafico != nullptr);
    if (conModelo) {
        paso.Entero(&malla);
    }
    paso.Bloque();
    if (paso.Leyendo() && paso.resultado == 0) {
        texeles.Liberar();
        // The id is only overwritten, so a model held before loading has to go back through
        // Liberar first.
        idModelo = -1;
        CrearModelo(escenario, altura);
        // CrearModelo chooses a geometry or mesh itself, so the saved mesh is set after it or it
        // would be lost.
        if (IObjetoGraficoConMemoria* cargado = conModelo ? DarObjetoGrafico(escenario) : nullptr) {
            cargado->PonerObjeto(malla);
        }
    }
    return paso.resultado;
}
