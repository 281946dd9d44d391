#pragma once
// The frontal assault on a fortress: picks a structure to break (a gate, as a rule), gathers the
// whole force at an entry point in front of it, lets the builders put up siege machines, fills
// the siege towers with foot troops, sets towers and ladders against the walls, sends the rams
// at the target and at last launches the assault group's joint attack on the fortress. Every
// troop but the rams, towers and ladders marches in the assault group.
#include <cstdint>

#include "ai/tactics/TacticaAsaltoFortaleza.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CBatallon;
class CEstructura;
class CTropa;
struct TOpcionesPlan;

// The assault's phases.
enum TFaseAtaqueFrontal : int32_t {
    FASE_FRONTAL_DESPLIEGUE = 0,
    FASE_FRONTAL_CONSTRUCCION = 1,
    FASE_FRONTAL_ASALTO = 2,
};

// Assault ticks before the final assault starts at the latest.
constexpr int32_t kTicksAsaltoFinal = 150;
// How far out from the target's wall the force gathers.
constexpr float kDistanciaEntrada = 25.0f;
// Role troops this close to their destination have arrived.
constexpr float kDistanciaEnDestino = 5.0f;

class CTacticaAtaqueFrontalFort : public CTacticaAsaltoFortaleza {
public:
    CTacticaAtaqueFrontalFort() = default;
    ~CTacticaAtaqueFrontalFort() override;

    // When active: the assault group ended and freed, the boarded troops and the points
    // emptied; then the base.
    void End() override;
    // The assault points, then the deployment. True.
    bool Start() override;
    // The base's purge, the phase step, then the assault group.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_ATAQUE_FRONTAL_FORT; }
    // A live troop that is no ram, tower or ladder joins the assault group; then the base sorts
    // it into its role.
    void AddTropa(int32_t idTropa, void* datos) override;
    bool QuitarTropa(int32_t idTropa) override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void DebugDraw(IRenderContext* contexto) override;
    // A tower docked, or ladders stand, at a section of this fortress: the foot troops of the
    // melee, ranged and pikemen roles are marked to follow up.
    void TorreAcoplada(int32_t idTropa, int32_t idMuralla) override;
    void EscalaColocada(int32_t idTropa, int32_t idMuralla) override;

    // The base initialisation; the target is the structure of the handle when it is one, else
    // the fortress's first; its wall section must lie within 2 of it. 0, or 1.
    int Init(CCerebroIA* nuevoCerebro, int32_t indice, int32_t idObjetivo);
    // The same with the fortress structure nearest the point as target and the point itself as
    // entry, heading 0.
    int InitEnPunto(CCerebroIA* nuevoCerebro, int32_t indice, const TVector2D& punto);
    // The flags cleared, the countdown full, the points and boarded troops emptied, a new
    // assault group; phase 0.
    void Reiniciar();

    int32_t DarFase() const { return fase; }
    int32_t DarIdObjetivo() const { return idObjetivo; }
    int32_t DarIdMuralla() const { return idMuralla; }
    const TVector2D& DarPosicionObjetivo() const { return posicionObjetivo; }
    const TVector2D& DarEntrada() const { return entrada; }
    float DarRumboEntrada() const { return rumboEntrada; }
    bool EntradaConocida() const { return entradaConocida; }
    bool ObjetivoDestruido() const { return objetivoDestruido; }
    bool ArietesEnviados() const { return arietesEnviados; }
    bool AsaltoFinalEmpezado() const { return asaltoFinal; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    CBatallon* DarBatallon() const { return batallon; }
    const CLista<TVector2D>& DarPuntosUsados() const { return puntosUsados; }
    const CLista<int32_t>& DarEmbarcadas() const { return embarcadas; }

protected:
    // A tower (ladder) troop gave way to another: the wall point it held is free again.
    void TropaDeTorreDerivada(CTropa* tropa) override;
    void TropaDeEscalasDerivada(CTropa* tropa) override;

private:
    // What both initialisations share once the target is known: its position and wall
    // section. 1 without a section.
    int PonerObjetivo(const CEstructura* objetivo);
    // The fortress's first structure; null for none.
    CEstructura* ElegirObjetivo() const;
    CEstructura* ObjetivoMasCercano(const TVector2D& punto) const;
    bool CalcularEntrada();
    void Desplegar();
    // The planner's places for the troops around the entry point; false unless every troop
    // got one.
    bool PlanificarEnEntrada(const CLista<int32_t>& ids, const TOpcionesPlan& opciones,
                             CLista<TVector2D>* puntos) const;
    void ActualizarDespliegue();
    void ActualizarConstruccion();
    void ActualizarAsalto();
    // Every placed role but melee and the others has its troops idle or at their destination.
    bool RolesEnDestino() const;
    void Construir();
    // One builder's step; false when its record is to go.
    bool ConstruirConDatos(TDatosTropaAsalto* datos);
    bool ConstruirCerca(CTropa* tropa, const TDefUnidad* tipo) const;
    void EmbarcarEnTorres();
    // Boards candidates into the tower while its tally allows; the walk over the candidates goes
    // on from the cursor, tower after tower.
    void LlenarTorre(CTropa* torre, const TNodoLista<int32_t>** cursor);
    void RecogerDesembarcados();
    void ColocarTorres();
    void ColocarEscalas();
    // Sends the troops of the role, nearest free point first, to the wall.
    void ColocarEnMurallas(TRolAsalto rol, const CLista<TVector2D>& puntos);
    bool PuedeIrAMuralla(const CTropa* tropa, bool torre) const;
    // The nearest point of the list not within Manhattan distance 1 of a used point, a gate or
    // a tower; false for none.
    bool BuscarPuntoLibre(const CTropa* tropa, const CLista<TVector2D>& puntos,
                          TVector2D* libre) const;
    bool PuntoJuntoAElemento(const TVector2D& punto) const;
    void LiberarPunto(const TVector2D& punto);
    void ProbarObjetivo();
    void EnviarArietes();
    void AsaltoFinal();
    void LiberarBatallon();
    [[nodiscard]] int SerializarBatallon(CArchivo* archivo, CContextoSerializacion* contexto);

    TVector2D posicionObjetivo;
    int32_t idMuralla = -1;
    int32_t idObjetivo = -1;
    TVector2D entrada;
    float rumboEntrada = 0.0f;
    bool entradaConocida = false;
    bool objetivoDestruido = false;
    bool arietesEnviados = false;
    bool asaltoFinal = false;
    int32_t cuentaAtras = kTicksAsaltoFinal;
    // Owned.
    CBatallon* batallon = nullptr;
    int32_t fase = FASE_FRONTAL_DESPLIEGUE;
    CLista<TVector2D> puntosUsados;
    CLista<int32_t> embarcadas;
};
