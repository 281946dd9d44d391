#pragma once
// The attackable structure: every building-like object of a mission is one or derives from it. It
// holds hit points and fire, the footprint it stamps on the logic map (cell words kept for their
// restoring, covered and border cells, an optional path obstacle), the approach, entry, exit and
// annex points, what each of the nine players last saw of it, the troops attacking it, its model
// (a logical model the simulation plays, drawn through a visual object with a remembered copy),
// and its save. The kinds override a subset of its operations.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/PoolMemoria.h"
#include "base/VectorDinamico.h"
#include "defs/DefEstructura.h"
#include "map/IRenderContext.h"
#include "world/AnimacionModelo.h"
#include "world/Ente.h"
#include "world/IGestorEfectos.h"

class CCivilizacion;
class COcupacion;
class IObjetoGraficoConMemoria;
class ITerrenoVisual;
struct TDefRaza;
struct TDefVisual;
struct TGeometriaVisual;

// The structure kind word that other subsystems test; not the save-game class code.
enum TTipoEstructura : int32_t {
    ATACABLE = 0,
    PUENTE = 1,
    PUERTA = 2,
    PUEBLO = 3,
    TEJADO = 4,
    GUARNICION = 5,
    ANDAMIO = 6,
    TORRE_DEFENSA = 7,
    ESCALA = 8,
    BARRACON = 9,
};

// Players 0 to 8 keep a view record each; any other player reads the live values.
constexpr int kNumVistasEstructura = 9;
// View record flags: the player sees the structure now; the player knows it.
constexpr uint32_t kEstructuraVisibleAhora = 0x1;
constexpr uint32_t kEstructuraVista = 0x2;

// State flags: every player knows it is gone; destroyed and taken out of the game; hidden.
constexpr uint32_t kEstadoEstructuraOlvidada = 0x1;
constexpr uint32_t kEstadoEstructuraRetirada = 0x2;
constexpr uint32_t kEstadoEstructuraOculta = 0x10;
// Presentation flags: highlighted; seen by the local player now; forgotten by the interface.
constexpr uint32_t kPresentacionResaltada = 0x1;
constexpr uint32_t kPresentacionVistaLocal = 0x2;
constexpr uint32_t kPresentacionOlvidada = 0x4;

// Fire levels: shown from, burning (hurting) above, feeding itself above, and the top.
constexpr int32_t kFuegoVisibleEstructura = 300;
constexpr int32_t kFuegoDanyinoEstructura = 500;
constexpr int32_t kFuegoAutoalimentadoEstructura = 600;
constexpr int32_t kFuegoTopeEstructura = 1500;
// Animation time the logical model advances by each logic tick.
constexpr int32_t kPasoAnimacionEstructura = 50;
constexpr int kLongitudNombreEstructura = 256;

// A coordinate truncated toward zero; -1 (a cell of no map) for one that is not a number or
// lies beyond the 32-bit range, as a damaged save or data file can give.
inline int32_t TruncarCoordenada(float valor) {
    return valor > -2147483520.0f && valor < 2147483520.0f ? static_cast<int32_t>(valor) : -1;
}

// What one player knows of a structure.
struct TVistaEstructura {
    uint32_t flags = 0;
    int32_t vida = 0;
    int32_t fuego = 0;
    int32_t habitantes = 0;
    uint8_t byteTipo = 0;
    float puntoReunion[2] = {0.0f, 0.0f};
    int32_t valorTipo = 0;
    int32_t idDuenyo = -1;
};

// A map cell of the footprint.
struct TCasillaEstructura {
    int32_t x = 0;
    int32_t z = 0;
};

class CEstructura : public CEnte {
public:
    CEstructura();
    ~CEstructura() override;

    // --- entity operations ---
    const void* DarDefinicion() const override { return definicion; }
    // The definition's *TIPO word; "ESTRUCTURA_ATACABLE" without a definition.
    const char* DarNombreTipo() const override;
    // The definition's *DEFENSAS.
    void DarExtension(TExtensionEnte* extension) const override;
    // The approach point for the asking entity; index -1.
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // The world's neutral civilization.
    CCivilizacion* DarCivilizacion() const override;
    int DarCodigoClase() const override { return 0; }
    void ActualizarInterpolado(float a, float b) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- the structure's own operations ---
    // Places the structure of the named definition: model, footprint stamped on the map, sector
    // entry and a first look by every civilization. 0; 1 for an unknown definition.
    virtual int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                     const char* nombre, CMundo* mundo, bool cargarModelo);
    // An entity of the world with fresh members and no definition, placed nowhere: what Init does
    // before it looks the definition up. 0, or the error of its members.
    int Init(CMundo* mundo);
    // Releases the model, the footprint and the lists, and takes it off the map.
    virtual void End();
    // One logic step.
    virtual void Actualizar();
    virtual int DarClaseEstructura() const { return 0; }
    virtual void DibujarDepuracionEstructura(IRenderContext* contexto) const;
    // The icon's texture and cell: the small one for a 640 x 480 window.
    virtual void DarIcono(int32_t* textura, int32_t* x, int32_t* y, bool pantallaPequenya) const;
    virtual void PonerVida(int32_t nueva) { vida = nueva; }
    // *VIDA; the hit points themselves without a definition.
    virtual int32_t DarVidaMaxima() const;
    virtual bool EsAndamio() const { return false; }
    // Takes the damage at the point; whether it is destroyed.
    virtual bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto);
    virtual void Curar(int32_t cantidad);
    // Places the exit point at the local offset, or at the definition's for null.
    virtual void PonerPuntoSalida(const TVector3* local);
    virtual void DarPuntoEntrada(TVector2D* punto) const;
    // The outline points that project onto the screen; whether more than two did.
    virtual bool ProyectarContorno(IRenderContext* contexto, TPuntoPantalla* puntos,
                                   int32_t* numero);
    // The owner civilization's race.
    virtual const TDefRaza* DarRaza() const;
    virtual void QuitarTropa(int32_t /*idTropa*/) {}
    virtual void MostrarRuinas();
    virtual bool EsHostilPara(const CCivilizacion* /*civilizacion*/) const { return false; }
    virtual void MarcarEnMapa();
    virtual void DesmarcarDeMapa();
    virtual void OrdenarAtaque(int32_t /*idObjetivo*/, int32_t /*ignorado*/, bool /*soloInactiva*/) {}
    virtual bool PuedeArder() const { return vida > 0; }
    virtual void Retirar();
    virtual bool EsAmenazaPara(const CCivilizacion* /*civilizacion*/) const { return false; }
    virtual int32_t DarNumeroAtacantes() const { return atacantes.DarNumElementos(); }
    // Lists the troop unless it is listed already.
    virtual void AnyadirAtacante(int32_t idTropa);
    virtual void PonerCivilizacion(CCivilizacion* /*civilizacion*/) {}
    // Standing as the player knows it (-1: the live hit points).
    virtual bool EstaEnPiePara(int jugador) const;
    // Standing as the player knows it (DarVidaVista above 0).
    virtual bool EsAtacablePara(int jugador) const { return DarVidaVista(jugador) > 0; }
    // Fresh, empty members and the sound emitter. 0, or the first error.
    virtual int ReiniciarMiembros();
    // The model's state for a saved game. 0, or the first error.
    [[nodiscard]] virtual int SerializarGrafico(CArchivo* archivo);
    // The border cells of the cell grid, for sight.
    virtual void MarcarCasillasBorde(const CMatriz2D<bool>& rejilla);
    virtual void CrearTriangulos();
    virtual void ApagarEfectoFuego();
    virtual bool CrearEfectoFuego();
    virtual void CrearEfectoImpacto();
    virtual void CrearEfectoHumo();
    virtual void PonerIntensidadFuego(float intensidad);
    virtual void ActualizarFuego();
    // Copies hit points, fire and owner into the player's view record.
    virtual void ActualizarVistaJugador(int jugador);
    // Re-applies the look when the local player starts seeing the structure.
    virtual void RefrescarAspecto();
    // The local player changed (a replay's viewpoint moved): the look follows what the
    // new one sees now, without waiting for the next tick; the view records stay the tick's.
    void RefrescarVistaLocal();
    // Out of the logic map: its obstacle, the structure list and its sector.
    virtual void QuitarDelMapa();
    virtual void PararAnimacion();
    virtual bool OlvidarAlMorir() const { return true; }
    virtual void AnimacionTerminada() {}
    // The owner changes hands, as when the fortress around it does.
    virtual void CambiarDuenyo(CCivilizacion* nueva) { PonerCivilizacion(nueva); }

    // --- what the players know ---
    int32_t DarVidaVista(int jugador) const;
    int32_t DarFuegoVisto(int jugador) const;
    float DarFraccionVidaVista(int jugador) const;
    CCivilizacion* DarCivilizacionVista(int jugador) const;
    bool ArdeVisto(int jugador) const { return DarFuegoVisto(jugador) > kFuegoDanyinoEstructura; }
    bool ArdeVistoDelTodo(int jugador) const { return DarFuegoVisto(jugador) >= kFuegoTopeEstructura; }
    // The player's view flags; 0 outside the nine players.
    uint32_t DarEstadoVista(int jugador) const;
    // Sets what the player knows: its flags and remembered hit points.
    void PonerVista(int jugador, uint32_t flags, int32_t vidaRecordada);
    const TVistaEstructura* DarVista(int jugador) const;
    void HacerConocidaPorTodos();

    // --- fire ---
    bool EstaIncendiada() const { return fuego >= kFuegoVisibleEstructura; }
    bool EstaArdiendo() const { return fuego > 0; }
    void SumarFuego(int32_t cantidad);
    void ApagarFuego(int32_t cantidad);
    int32_t DarFuego() const { return fuego; }
    // The level as given, unclamped; SumarFuego(0) then holds it and gives the fire its look.
    void PonerFuego(int32_t nivel) { fuego = nivel; }
    static int32_t DarFuegoVisible() { return kFuegoVisibleEstructura; }
    static int32_t DarFuegoMaximo() { return kFuegoTopeEstructura; }

    // --- shape ---
    // The walkable surface's height at the point.
    float DarAltura(const TVector2D& punto) const;
    // Inside the outline polygon.
    bool ContienePunto(const TVector2D& punto) const;
    bool OcupaCasillaDePunto(const TVector2D& punto) const;
    bool OcupaCasilla(const TCasillaEstructura& casilla) const;
    // The first picking triangle the ray hits.
    bool IntersectaTriangulos(const TVector3& origen, const TVector3& direccion,
                              TVector3* corte) const;
    // The point pushed out of the structure's path obstacle grown by the radius, as that obstacle
    // pushes it (CObstaculo::Expulsar): false, the point copied, for a structure that is no path
    // obstacle or has none, or when the point lies outside it. The entity's ray test stays.
    using CEnte::IntersectaRayo;
    bool IntersectaRayo(const TVector2D& punto, TVector2D* salida, float radio) const;
    // The half diagonal of the walk-around box when both half sizes are set, else *ANCHO_RODEO.
    float DarRadio() const;
    bool EsObstaculo() const;
    bool PermaneceAlDestruir() const;
    void QuitarObstaculo();
    // The definition's half sizes of the walk-around box (0 without a definition).
    float DarAnchoRodeoX() const { return definicion ? definicion->anchoRodeoX : 0.0f; }
    float DarAnchoRodeoY() const { return definicion ? definicion->anchoRodeoY : 0.0f; }
    // Each of the five defences with its bonus percentage.
    void DarDefensaConBonus(TExtensionEnte* defensa) const;

    // --- linked structures and attackers ---
    CEstructura* DarGuarnicion() const;
    bool TieneGuarnicion() const;
    CEstructura* DarAndamioGuarnicion() const;
    void AvisarOcupantes(int32_t idTropa);
    bool AtacadaPorAriete() const;
    void QuitarAtacante(int32_t idTropa) { atacantes.QuitarNodo(atacantes.Buscar(idTropa)); }
    const CLista<int32_t>& DarAtacantes() const { return atacantes; }

    // --- presentation (see EstructuraPresentacion.cpp) ---
    // Starts the named animation (backwards when asked) or, for null, stops the running one.
    void IniciarAnimacion(const char* nombre, bool haciaAtras);
    bool AnimacionAcabada() const;
    // The geometry of the damage stage; with effect, a hit shows.
    void ActualizarModelo(bool conEfecto);
    void RefrescarGrafico(bool ocultar);
    bool DebeDibujarse() const;
    void Olvidar();
    void PonerResaltada(bool resaltada);
    void PonerOculta(bool oculta);
    // No model shown or drawn.
    bool GraficoVisible() const;
    void PonerPuntoEntrada(const TVector3* local);
    void PonerPuntoAnexo(const TVector3* local);
    // The geometry by name, on the logical model and, while the local player sees it, the drawn
    // one; the same name again does nothing.
    void PonerGeometria(const char* nombre);
    // The damage stage (0 untouched, up to the number of *DESTRUCCION entries).
    int32_t DarEtapaDanyo() const;
    bool SinDanyoVisible() const { return DarEtapaDanyo() == 0; }

    // --- members ---
    int32_t DarTipoEstructura() const { return tipoEstructura; }
    int32_t DarVida() const { return vida; }
    int32_t DarIdObstaculo() const { return idObstaculo; }
    void PonerIdObstaculo(int32_t id) { idObstaculo = id; }
    int32_t DarIdEnlazada() const { return idEnlazada; }
    void PonerIdEnlazada(int32_t id) { idEnlazada = id; }
    int32_t DarIdAndamioReemplazado() const { return idAndamioReemplazado; }
    void PonerIdAndamioReemplazado(int32_t id) { idAndamioReemplazado = id; }
    // Soldiers at work repairing it; saved, read by no structure step.
    int32_t DarNumTrabajadores() const { return numTrabajadores; }
    void PonerNumTrabajadores(int32_t numero) { numTrabajadores = numero; }
    uint32_t DarEstado() const { return estado; }
    void PonerEstado(uint32_t nuevo) { estado = nuevo; }
    uint32_t DarPresentacion() const { return presentacion; }
    // Its model is shown on this machine's display.
    bool DarMostrado() const { return mostrado != 0; }
    // The world drops a removed structure once every player knows it is gone and no collapse
    // still plays.
    bool DebeRetirarse() const;
    bool EstaAnimando() const { return animando != 0; }
    int32_t DarRelojAnimacion() const { return relojAnimacion; }
    int32_t DarRelojMostrado() const { return relojMostrado; }
    int32_t DarDuracionAnimacion() const { return duracionAnimacion; }
    float DarVelocidadAnimacion() const { return velocidadAnimacion; }
    const char* DarGeometria() const { return geometria; }
    const char* DarAnimacion() const { return animacion; }
    const CAnimacionModelo& DarModeloLogico() const { return modelo; }
    int32_t DarIdModelo() const { return idModelo; }
    int32_t DarTicks() const { return ticks; }
    const TDefEstructura* DarDefEstructura() const { return definicion; }
    void PonerDefinicion(const TDefEstructura* nueva) { definicion = nueva; }
    const TDefVisual* DarDefVisual() const { return defVisual; }
    const char* DarNombreEstructura() const { return nombreEstructura; }
    const char16_t* DarNombreLegible() const { return nombreLegible; }
    void PonerNombreLegible(const char16_t* texto);
    TVector2D DarCentro() const { return centro; }
    void PonerCentro(const TVector2D& nuevo) { centro = nuevo; }
    const TVector3& DarPuntoEntrada3D() const { return puntoEntrada; }
    const TVector3& DarPuntoSalida() const { return puntoSalida; }
    const TVector3& DarPuntoAnexo() const { return puntoAnexo; }
    const TVector3& DarColocacion() const { return colocacion; }
    // First cell x, first cell z, width and depth of the covered rectangle.
    const int32_t* DarRectangulo() const { return rectangulo; }
    const CVectorDinamico<TVector3>& DarContorno() const { return contorno; }
    const CVectorDinamico<TCasillaEstructura>& DarCasillas() const { return casillas; }
    const CVectorDinamico<TCasillaEstructura>& DarCasillasBorde() const { return casillasBorde; }
    // The map cell of footprint grid cell (fila, columna) of a grid with that many rows and
    // columns, placed and turned as the structure stands: where the stamp puts that cell.
    TCasillaEstructura CasillaDeRejilla(int fila, int columna, int filas, int columnas) const;
    int DarNumTriangulos() const { return triangulos.DarNumElementos(); }
    const TVector3* DarTriangulo(int i) const { return triangulos[i]; }
    COcupacion* DarOcupacion() const { return ocupacion; }

protected:
    // The structure's Init, then the kind's word.
    int IniciarComo(int32_t tipo, const TVector3& posicion, float angulo,
                    const char* nombreDefinicion, const char* nombre, CMundo* mundo,
                    bool cargarModelo) {
        const int resultado =
            CEstructura::Init(posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
        if (resultado == 0) {
            tipoEstructura = tipo;
        }
        return resultado;
    }
    // The kind word of a kind whose Init runs another kind's first.
    void PonerTipoEstructura(int32_t tipo) { tipoEstructura = tipo; }
    // A carrier kind hands over the occupancy it made; the structure owns it from then on and
    // held none before (Init and End free the one it had).
    void PonerOcupacion(COcupacion* nueva) { ocupacion = nueva; }
    // The covered rectangle to change (first cell x, first cell z, width, depth).
    int32_t* DarRectanguloPropio() { return rectangulo; }
    // The player's view record to change; null outside the nine players.
    TVistaEstructura* DarVistaPropia(int jugador);
    // Whether the local player sees it now.
    bool VistaPorLocal() const { return (presentacion & kPresentacionVistaLocal) != 0; }
    // The model drawn in the visual world; null when headless or not made.
    IObjetoGraficoConMemoria* DarObjetoGrafico() const;
    IGestorEfectos* DarGestorEfectos() const;
    // Starts the fire effect of that type: sized from half the radius, placed, level 0. Nothing
    // when the structure has fallen or a fire runs already; whether one was started.
    bool LanzarEfectoFuego(int32_t tipo, int32_t prioridad);
    ITerrenoVisual* DarTerrenoVisual() const;
    // The world's list of removed structures takes the id.
    void AnyadirARetiradas();
    // A new picking triangle from the pool; null when out of memory.
    TVector3* NuevoTriangulo(const TVector3& a, const TVector3& b, const TVector3& c);
    // Releases of End and the destructor.
    void LiberarMiembros();
    // Local offset turned by the heading.
    TVector2D Girar(float x, float z) const;
    // The fire effect's handle; cleared when the effect has ended.
    const TManejadorEfecto& DarEfectoFuego();
    CVectorDinamico<TVector3*>& DarTriangulos() { return triangulos; }
    CPoolMemoria& DarPool() { return pool; }
    // For a kind that wears another definition's look and outline (a scaffold shows what it
    // builds): the visual definition, the outline to refill, then its cells and triangles again.
    void PonerDefVisual(const TDefVisual* visual) { defVisual = visual; }
    CVectorDinamico<TVector3>& DarContornoPropio() { return contorno; }
    void RecalcularCasillas() {
        CalcularCasillas();
        CrearTriangulos();
    }
    // The model file as the logical and the drawn model, any drawn one before it released; the
    // drawn one falls back to the empty model. Whether the file's own drawn model was made
    // (true without a visual world).
    bool CargarModelo(const char* fichero, bool suave);
    void PonerPresentacion(uint32_t nueva) { presentacion = nueva; }
    void PonerMostrado(bool valor) { mostrado = valor ? 1 : 0; }
    // Shadow painting into the terrain's colour map.
    const TGeometriaVisual* BuscarModeloVisual(const char* nombre) const;
    void PintarSombra(const CMatriz2D<uint8_t>& rejilla);
    void BorrarSombra();

private:
    // Steps of Init and of the per-tick update.
    void CrearModelo(bool cargarModelo, bool suaveSiSinVisual);
    void PrepararModelo();
    void CalcularContorno();
    void CalcularCasillas();
    void CalcularCentro();
    TVector3 PuntoLocal(const float* defecto, const TVector3* local) const;
    void ActualizarVisibilidad();
    bool CivilizacionVe(const CCivilizacion* civilizacion, bool verTodo) const;
    // Step 2 of the update: the animation clocks; returns whether the structure is to be taken
    // out (destroyed and its collapse over).
    bool AvanzarAnimacion();
    void ActualizarSonido();
    // Geometry choice after a hit; whether a geometry was set.
    void ElegirGeometriaDanyo(bool golpeGrande);
    const CMatriz2D<uint8_t>* DarSombraGeometria() const;
    // Visits every cell of a shadow grid with its texel (column, row), in order or backwards.
    template <class F>
    void RecorrerTexelesSombra(int filas, int columnas, bool alReves, F visitar) const;
    void AplicarGeometria();
    void AplicarAnimacion(IObjetoGraficoConMemoria* grafico) const;
    // Parts of Serializar.
    int SerializarEstado(CArchivo* archivo);
    int SerializarTextos(CArchivo* archivo);
    int SerializarPuntos(CArchivo* archivo);
    int SerializarVistas(CArchivo* archivo);
    int SerializarDefiniciones(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarListas(CArchivo* archivo);
    void SerializarObstaculo(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    // The drawn model made again from a saved state: live mesh, copy mesh, live animation and
    // frame, copy animation and frame, blob-shadow texture.
    void RestaurarGrafico(const int32_t (&valores)[7]);
    // Rotation about y by minus the heading, the way models face.
    TCuaternion OrientacionDeModelo() const;
    int SerializarTriangulos(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarEmisor(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarOcupacion(CArchivo* archivo, CContextoSerializacion* contexto);
    void TerminarCarga();

    uint8_t animando = 0;
    int32_t tipoEstructura = ATACABLE;
    int32_t vida = 0;
    int32_t idObstaculo = -1;
    int32_t fuego = 0;
    int32_t numTrabajadores = 0;
    int32_t idEnlazada = -1;
    int32_t idModelo = -1;
    int32_t varianteTextura = 0;
    int32_t relojAnimacion = 0;
    int32_t relojMostrado = 0;
    int32_t duracionAnimacion = 0;
    float velocidadAnimacion = 1.0f;
    char geometria[kLongitudNombreEstructura] = {};
    char animacion[kLongitudNombreEstructura] = {};
    CVectorDinamico<TVector3> contorno;
    CVectorDinamico<TPuntoPantalla> contornoPantalla;
    CVectorDinamico<TVector3*> triangulos;
    CVectorDinamico<TCasillaEstructura> casillas;
    CVectorDinamico<TCasillaEstructura> casillasBorde;
    CLista<int32_t> atacantes;
    TVistaEstructura vistas[kNumVistasEstructura] = {};
    CMatriz2D<uint32_t> texelesSombra;
    CMatriz2D<uint32_t> palabras0;
    CMatriz2D<uint32_t> palabras1;
    int32_t rectangulo[4] = {0, 0, 0, 0};
    CPoolMemoria pool;
    uint32_t estado = 0;
    uint32_t presentacion = 0;
    uint32_t palabraLimpia = 0;
    char nombreEstructura[kLongitudNombreEstructura] = {};
    char16_t nombreLegible[kLongitudNombreEstructura] = {};
    const TDefEstructura* definicion = nullptr;
    const TDefVisual* defVisual = nullptr;
    COcupacion* ocupacion = nullptr;
    TManejadorEfecto efectoFuego;
    TVector2D centro;
    TVector3 puntoEntrada;
    TVector3 puntoSalida;
    TVector3 puntoAnexo;
    TVector3 colocacion;
    float offsetVisual[2] = {0.0f, 0.0f};
    int32_t idAndamioReemplazado = -1;
    int32_t ticks = 0;
    // The logical model the simulation plays, and whether the drawn model is shown and its shadow
    // painted (kept here so that a save says the same with or without a renderer).
    CAnimacionModelo modelo;
    uint8_t mostrado = 0;
};
