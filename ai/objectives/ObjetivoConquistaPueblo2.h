#pragma once
// Takes a village and then holds it. Troops arrive in groups; each group becomes one conquest
// tactic that marches to the approach point with the shortest region path and then assaults.
// Once the village is taken (or was held already) one management tactic garrisons, repairs and
// defends it, and the objective keeps it supplied: reinforcement, support, a centurion, builders
// and tower defenders, the village registered for training, and trained troops shared among
// other objectives by percentage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CElementoMemoria;
class CTacticaConquistaPueblo2;
class CTacticaGestionPueblo2;
struct TDatosIAPueblo;
struct TNodoRegion;

// The phases of a conquest.
enum TFaseConquistaPueblo : int32_t {
    E_CP_SIN_EMPEZAR = 0,
    E_CP_AVANCE = 1,  // conquest tactics marching
    E_CP_TOMA = 2,    // conquest tactics assaulting
    E_CP_GESTION = 3, // the management tactic holds the village
};

// Approach kinds of a conquest group: which access lists of the village's record it may use.
enum : uint32_t {
    APROXIMACION_CUALQUIERA = 1,  // the accesses any troop can use
    APROXIMACION_BOSQUE = 2,      // through closed forest
    APROXIMACION_ORILLA = 4,      // along a shore
    APROXIMACION_BOSQUE_ORILLA = 8,
};

// One "DistribuirTropas" entry: the share of the trained troops an objective should hold.
struct TRepartoObjetivo {
    float porcentaje = 0.0f;
    int32_t idObjetivo = -1;
    int32_t idCivilizacion = -1;
};

class CObjetivoConquistaPueblo2 : public CObjetivo {
public:
    CObjetivoConquistaPueblo2();
    ~CObjetivoConquistaPueblo2() override;

    // The village element (its handle must name something), the brain, the name of the troop
    // group delivered troops join (null: none) and whether Comenzar claims the element. 0; 1
    // (ended) without an element or a village.
    [[nodiscard]] int Init(CElementoMemoria* elemento, CCerebroIA* nuevoCerebro,
                           const char* grupoGenerado, bool reclamar);

    void End() override;
    void Update() override;
    void Preparar() override;
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_CONQUISTA_PUEBLO2; }
    void DarTropasPrescindibles(std::vector<int32_t>* lista, bool vaciar) const override;
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    void TropasRecibidas() override;
    int32_t PotenciaDeseada() const override { return potenciaDeseadaPueblo; }
    bool EstaAsentado() const override { return fase == E_CP_GESTION; }
    bool EstoyCombatiendo() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    bool GetFlag(const char* nombre) const override;
    void RecibirTropa(int32_t idTropa) override;
    bool DebeRetirarse() const override;
    bool PuedeConstruir(const TDefUnidad* definicion) override;
    int32_t EncargarConstruccion(const TDefUnidad* definicion) override;
    void CalcularPrioridad() override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;
    void ConstruccionTerminada(int32_t idTropa) override;
    int32_t DarIdPueblo() const override { return pueblo; }
    void SepararVigia() override;

    // Whether the village is held by the brain's side already.
    bool EsPuebloPropio() const;
    // A conquest tactic for the troops (see CrearTacticaConquista); in phase 2 a group already
    // by the village goes straight in. True when a tactic was made.
    bool AnyadirGrupoConquista(const std::vector<int32_t>& tropas, uint32_t flags,
                               const TVector2D* punto);
    // The next troop starts a new group.
    void NuevoGrupo() { grupoActual = -1; }
    CElementoMemoria* DarElementoMemoria() const;
    // In phase 3, whether the management tactic holds a centurion.
    bool TieneCenturion() const;
    void PonerDuenoTactica(int32_t idObjetivo);
    bool ContieneTropa(int32_t idTropa) const { return TieneTropa(idTropa); }
    // The management tactic's flags, read and cleared; false without the tactic.
    bool TomarPuebloPropioOcupado();
    bool TomarPuebloAbandonado();

    int32_t DarFase() const { return fase; }
    int32_t DarIdElemento() const { return idElemento; }
    const std::vector<std::unique_ptr<CTacticaConquistaPueblo2>>& DarTacticasConquista() const {
        return tacticasConquista;
    }
    CTacticaGestionPueblo2* DarTacticaGestion() const { return tacticaGestion.get(); }
    size_t DarNumGrupos() const { return grupos.size(); }
    const std::vector<TRepartoObjetivo>& DarReparto() const { return reparto; }
    int32_t DarPotenciaMinimaPueblo() const { return potenciaMinimaPueblo; }
    bool DarGestionTorres() const { return gestionTorres; }
    int32_t DarTiempoTrasCombate() const { return tiempoTrasCombate; }
    const char* DarNombreGrupoGenerado() const {
        return tieneGrupoGenerado ? nombreGrupoGenerado.c_str() : nullptr;
    }

    // The approach search, open to its tests: the candidates of the village's record for the
    // flags, and the shortest region path from the group to one of them (through the point
    // first when one is given). False when no candidate has a path.
    static void CandidatosAproximacion(const TDatosIAPueblo& datos, uint32_t flags,
                                       std::vector<TVector2D>* candidatos);
    bool BuscarAproximacion(const std::vector<TVector2D>& candidatos,
                            const std::vector<int32_t>& grupo, const TDatosIAPueblo& datos,
                            const TVector2D* punto, TVector2D* elegido,
                            CLista<TVector2D>* camino) const;

private:
    const TDatosIAPueblo* DarDatosPueblo() const;
    CTacticaConquistaPueblo2* CrearTacticaConquista(const std::vector<int32_t>& tropas,
                                                    uint32_t flags, const TVector2D* punto);
    bool PrepararTacticaConquista(const std::vector<int32_t>& grupo, const TDatosIAPueblo& datos,
                                  CTacticaConquistaPueblo2* tactica, uint32_t flags,
                                  const TVector2D* punto) const;
    void CrearTacticaGestion();
    void TomarPendientes();
    // Moves arrived tactics on; true when one changed stage.
    bool RevisarTacticasConquista(int32_t* enMarcha, int32_t* llegadas, int32_t* combatiendo);
    void PasoAvance();
    void PasoToma();
    void PasoGestion();
    void GestionarEntrenamiento();
    void PedirLoQueFalta();
    void ComprobarFin();
    void CalcularPotencias();
    void BorrarTacticasConquista();
    // Held troops stay with the management tactic in phase 3; *valor is what giving one up costs.
    bool EstaRetenida(int32_t idTropa, float* valor) const;
    void RepartirTropa(int32_t idTropa);
    // The first troop of the management tactic's group that can build the type; null for none.
    CTropa* BuscarConstructor(const char* tipo) const;
    int SetParamDistribuir(const CValorScript* valores, int cuenta, char* mensaje,
                           size_t tamMensaje);
    [[nodiscard]] int SerializarTacticas(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarCampos(CArchivo* archivo, CContextoSerializacion* contexto);
    void RestablecerCampos();

    int32_t pueblo = -1;
    int32_t fase = E_CP_SIN_EMPEZAR;
    int32_t idElemento = -1;
    std::vector<std::unique_ptr<CTacticaConquistaPueblo2>> tacticasConquista;
    std::unique_ptr<CTacticaGestionPueblo2> tacticaGestion;
    bool reclamaElemento = false;
    bool gestionTorres = false;
    bool gestionDefensoresTorres = false;
    bool tieneGrupoGenerado = false;
    std::string nombreGrupoGenerado;
    std::vector<int32_t> tropasPendientes;
    std::vector<std::vector<int32_t>> grupos;
    int32_t grupoActual = -1;  // index into grupos; -1 none
    bool reclamarElemento = false;
    bool generarTropas = true;
    bool convertirGuarnicionAliada = false;
    bool convertirGuarnicionEnemiga = false;
    bool centurionProhibidoAyudaCombate = false;
    int32_t potenciaMinimaPueblo = 0;
    int32_t potenciaDeseadaPueblo = 0;
    int32_t potenciaHuirConElCenturion = 0;
    int32_t tiempoTrasCombate = 0;  // milliseconds
    int32_t potMinDefensa = 0;
    float ventajaMinimaDefensa = 0.0f;
    int32_t potDeseadaDefensa = 0;
    float ventajaDeseadaDefensa = 0.0f;
    float pedirRefuerzosDefensa = 0.0f;
    std::vector<TRepartoObjetivo> reparto;

public:
    // Phase 3: the management tactic's view, else each conquest tactic's; while the P key is
    // held, the last approach search's regions as quads and its points as markers.
    void DebugDraw(IRenderContext* contexto) override;
    // The last approach path search, for the debug view only: a search replaces it while the
    // AI debug views are on, and End empties it.
    void AnotarBusquedaAproximacion(const CLista<TNodoRegion*>& regiones,
                                    const CLista<TVector2D>& puntos) const;
    void VaciarBusquedaAproximacion() const;

private:
    void DibujarBusquedaAproximacion(IRenderContext* contexto) const;

    // A region as cell rectangles x in [x0, x1), z in [z1, z0).
    struct TRectRegion {
        int32_t x0, z0, x1, z1;
    };
    // A view of the searches, never saved: the const search may replace it.
    mutable std::vector<TRectRegion> regionesUltimaBusqueda;
    mutable std::vector<TVector2D> puntosUltimaBusqueda;
};
