#pragma once
// Keeps watch around a village: lookout troops stand on the village's lookout points that no
// enemy threatens, facing away from the village, and the owning conquest objective is asked for
// another lookout while points stay unmanned. The lookouts are reassigned every 30 steps, or 15
// after a reassignment that could not be made.
#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/tactics/Tactica.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CTropa;

// Steps between reassignments after one made and after one that failed.
constexpr int32_t kEsperaVigiasHecho = 30;
constexpr int32_t kEsperaVigiasFallido = 15;
// Enemies remembered within this distance of a lookout point threaten it.
constexpr float kDistanciaAmenazaVigia = 15.0f;

// The result of the last reassignment.
enum TResultadoVigias : int32_t {
    VIGIAS_SIN_RESULTADO = 0,
    VIGIAS_FALLIDO = 1,
    VIGIAS_HECHO = 2,
};

class CTacticaVigiaPueblo : public CTactica {
public:
    CTacticaVigiaPueblo() = default;

    // Result "failed" and countdown 1: the first step reassigns. True.
    bool Start() override;
    // Dead lookouts leave; while running, the countdown and the reassignment it brings.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_VIGIA_PUEBLO; }
    void GetTropas(CLista<int32_t>* tropas) const override;
    // A live troop becomes a lookout and carries the lookout property.
    void AddTropa(int32_t idTropa, void* datos) override;
    // The lookout leaves and loses the property. False when it was none.
    bool QuitarTropa(int32_t idTropa) override;
    // Some live lookout is fighting.
    bool EstaCombatiendo() const override;
    // The base record, then the ids, the lists, the countdown and the result. 1 without archive
    // or context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The base initialisation, then the village's lookout points from its AI record. 1 when the
    // village has no record or the record no lookout point.
    [[nodiscard]] int Init(int32_t idPueblo, int32_t idObjetivo, CCerebroIA* nuevoCerebro);
    // Whether the troop is one of the lookouts.
    bool ContieneVigia(int32_t idTropa) const;
    // Sends the lookouts to the unthreatened points; whether that could be done now.
    bool Reasignar();

    int32_t DarPueblo() const { return pueblo; }
    int32_t DarObjetivo() const { return objetivo; }
    const CLista<int32_t>& DarVigias() const { return vigias; }
    const CLista<TPuntoCasilla>& DarPuntos() const { return puntos; }
    const CLista<TPuntoCasilla>& DarAmenazados() const { return amenazados; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    int32_t DarResultado() const { return resultado; }

private:
    // One unthreatened point and the lookouts sent there.
    struct TAsignacion {
        TVector2D punto;
        std::vector<CTropa*> tropas;
    };

    void QuitarVigiasMuertos();
    bool EstaAmenazado(const TPuntoCasilla& punto) const;
    void ActualizarAmenazados();
    // The owning conquest objective provides a lookout; any other owner ends the watch.
    void PedirVigias();
    // Each point first gets its nearest lookout, nearest pair first; the rest join their
    // nearest point.
    static void Repartir(std::vector<CTropa*> libres, std::vector<TAsignacion>* asignaciones);
    // The record's lookouts to their places around its point; false (one turned into light
    // infantry) when the point is no ground for one of them.
    bool Colocar(const TAsignacion& asignacion, const TVector2D& centro);

    int32_t pueblo = -1;
    int32_t objetivo = -1;
    CLista<int32_t> vigias;
    CLista<TPuntoCasilla> puntos;
    CLista<TPuntoCasilla> amenazados;
    int32_t cuentaAtras = 0;
    int32_t resultado = VIGIAS_SIN_RESULTADO;
};
