/*
 * Pairs two graphic objects of one model: a live one, and a copy that holds the remembered state
 * while the live one is hidden. Init creates both, and the forwarding setters use them without a
 * null test, so it has to succeed first. Actualizar takes the snapshot when the object becomes
 * hidden and applies a held-back ground state when it is seen again. Visibility, transform and
 * shadow settings go to both objects, while geometry and textures go to the live one alone.
 */
#include "engine3d/scenery/ObjetoGraficoConMemoria.h"

#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/scenery/RejillaObjetosEstaticos.h"
#include "engine3d/terrain/TerrenoVisual.h"

int32_t CObjetoGraficoConMemoria::Init(CModelo* modelo, CEscenarioVisual* nuevoEscenario) {
    // Discards any earlier pair first, so a null model leaves the object ended.
    End();
    if (modelo == nullptr) {
        return 1;
    }
    vivo = std::make_unique<CObjetoGrafico>();
    copia = std::make_unique<CObjetoGrafico>();
    (void)vivo->Init(modelo, nullptr);
    (void)copia->Init(modelo, nullptr);
    escenario = nuevoEscenario;
    recordado = false;
    sueloAplicado = sueloPendiente = nullptr;
    iniciado = true;
    return 0;
}

void CObjetoGraficoConMemoria::End() {
    vivo.reset();
    copia.reset();
    iniciado = false;
}

// --- the fog of war ---

void CObjetoGraficoConMemoria::Copiar() {
    copia->CopiarEstado(*vivo);
    copia->PonerVisible(vivo->IsVisible());
}

// Acts only when the hidden state changes, so repeated calls with the same value do nothing.
// recordado is the previous state and must be overwritten last.
void CObjetoGraficoConMemoria::Actualizar(bool oculto) {
    if (!recordado && oculto) {
        Copiar();
    }
    // Ground states received while hidden collapse into the latest: with A applied, then B and C
    // pending, only C is applied.
    if (recordado && !oculto && sueloPendiente != sueloAplicado) {
        AplicarSuelo(sueloPendiente);
    }
    recordado = oculto;
}

// Asks the stage directly instead of trusting recordado; without a stage nothing is copied.
void CObjetoGraficoConMemoria::Refrescar() {
    if (escenario && !escenario->EstaOculto(vivo.get())) {
        Copiar();
    }
}

void CObjetoGraficoConMemoria::Colocar(bool ocultarCopia) {
    copia->PonerVisible(vivo->IsVisible());
    const TTransformacion& t = vivo->DarInstancia().DarTransformacion();
    copia->PonerTransformacion(t.orientacion, t.posicion);
    // Both objects already carry the same transform here, so their cells are calculated for the
    // same place.
    CalcularCeldasObjeto(escenario, vivo.get());
    CalcularCeldasObjeto(escenario, copia.get());
    CTerrenoVisual* terreno = escenario ? escenario->DarTerrenoVisual() : nullptr;
    (void)vivo->DarModelo()->ColocarObjetosFijos(terreno, t);
    // Set directly, not through Actualizar, so placing an object under fog takes no snapshot.
    recordado = escenario && escenario->EstaOculto(vivo.get());
    // Hiding the copy lasts until Copiar or PonerVisible sets its visibility again.
    if (recordado && ocultarCopia) {
        copia->PonerVisible(false);
    }
}

void CObjetoGraficoConMemoria::MarcarDibujado() const {
    if (referenciaDibujo) {
        *referenciaDibujo = 1;
    }
}

// States are kept and compared by pointer: the structure must stay alive while pending, and new
// contents behind the same pointer are not applied again.
void CObjetoGraficoConMemoria::PonerEstadoSuelo(const TEstadoSuelo* estado) {
    sueloPendiente = estado;
    if (!recordado && estado != sueloAplicado) {
        AplicarSuelo(estado);
    }
}

void CObjetoGraficoConMemoria::AplicarSuelo(const TEstadoSuelo* estado) {
    // Recorded before the tests, so a state without terrain or colours also counts as applied and
    // is not retried.
    sueloAplicado = estado;
    CTerrenoVisual* terreno = escenario ? escenario->DarTerrenoVisual() : nullptr;
    if (terreno && estado && estado->colores) {
        terreno->PonerColoresBloque(estado->columna, estado->fila, estado->filas,
                                    estado->columnas, estado->colores);
    }
}

// --- forwarded to the live object, the copy or both ---

void CObjetoGraficoConMemoria::PonerVisible(bool visible) {
    vivo->PonerVisible(visible);
    copia->PonerVisible(visible);
}

void CObjetoGraficoConMemoria::PonerTransformacion(const TCuaternion& orientacion,
                                                   const TVector3& posicion) {
    vivo->PonerTransformacion(orientacion, posicion);
    copia->PonerTransformacion(orientacion, posicion);
}

void CObjetoGraficoConMemoria::PonerGeometria(const char* nombre) {
    // The copy keeps its old geometry, so a change made under fog does not show on it.
    vivo->PonerObjetoPorNombre(nombre);
}

void CObjetoGraficoConMemoria::PonerAnimacion(int32_t indice, int32_t frame, float velocidad) {
    vivo->PonerAnimacion(indice, frame, false, velocidad);
}

void CObjetoGraficoConMemoria::PonerAnimacionCopia(int32_t indice, int32_t frame,
                                                   float velocidad) {
    copia->PonerAnimacion(indice, frame, false, velocidad);
}

int32_t CObjetoGraficoConMemoria::DarIndiceAnimacion(const char* nombre) const {
    return vivo->DarIndiceAnimacion(nombre);
}

void CObjetoGraficoConMemoria::AvanzarAnimacion(int32_t tiempo) {
    // tiempo must not be negative: the cast would turn -1 into 4294967295.
    vivo->ActualizarAnimacion(uint32_t(tiempo));
}

void CObjetoGraficoConMemoria::PonerTipoSombra(int32_t tipo) {
    // The second kind is the one a shadow switched back on takes.
    vivo->PonerSombras(tipo, tipo);
    copia->PonerSombras(tipo, tipo);
}

// Switching off writes -1 as the current type but keeps the second one for restoring. With type 2,
// off gives (-1, 2) and on gives (2, 2) again.
void CObjetoGraficoConMemoria::PonerSombra(bool activa) {
    for (CObjetoGrafico* objeto : {vivo.get(), copia.get()}) {
        const int32_t guardado = objeto->DarSegundoTipoSombra();
        objeto->PonerSombras(activa ? guardado : -1, guardado);
    }
}

void CObjetoGraficoConMemoria::PonerTamanoSombra(float ancho, float alto) {
    vivo->PonerTamanyoSombra(ancho, alto);
    copia->PonerTamanyoSombra(ancho, alto);
}

void CObjetoGraficoConMemoria::PonerDesplazamientoSombra(float x, float z) {
    vivo->PonerDesplazamientoSombra(x, 0.0f, z);
    copia->PonerDesplazamientoSombra(x, 0.0f, z);
}

void CObjetoGraficoConMemoria::PonerVarianteTextura(int32_t variante) {
    // Sets the same variant in each texture slot of the live object; the copy is left as it was.
    for (int32_t hueco = 0; hueco < kHuecosTextura; hueco++) {
        vivo->PonerTextura(hueco, variante);
    }
}
