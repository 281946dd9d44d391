#pragma once
// The shy deer's brain: a herd that grazes, rests, follows one another and keeps its distance;
// a deer notices troops that come within 8 at once and troops within its alarm radius once they
// stay there, flees from them (away from one, through the widest gap between several, drawn
// along with the herd's flight), and a fleeing neighbour passes its alarm on once. Its angles are
// in degrees; its periodic steps each wait a random 0 to 10 ticks.
#include <cstdint>
#include <vector>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "troops/CerebroCritter.h"

class CEnte;
class CTropa;

class CCerebroCiervoMiedoso : public CCerebroCritter {
public:
    ~CCerebroCiervoMiedoso() override { CCerebroCiervoMiedoso::End(); }

    // The critter brain's start, then calm with its definition's flight speed, alarm radii of
    // 20 and no threats. 0, or the base's error.
    int Init(CCritter* nuevoCritter) override;
    // Empties both threat lists and ends the base.
    void End() override;
    int32_t DarTipo() const override { return kTipoCerebroCiervoMiedoso; }
    void Actualizar() override;
    // The critter brain's block, then the fields and both threat lists by ids. 0, or 1 for a
    // failed transfer, a list index other than 0 or 1 or a list count beyond the bytes left.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The threat check: whether it started a flight.
    bool DetectarAmenaza(bool forzar);
    // The flight's destination away from one troop, or through the gaps between several.
    void HuirDeUno(const CTropa* tropa);
    void HuirDeVarios();
    // The mean destination of the herd's fleeing deer close by heading the same way; false
    // without any.
    bool DarDireccionManada(TVector2D* punto) const;
    // Catches the alarm of the nearest fleeing deer 4 to 8 away that did not catch it itself.
    void ContagiarAlarma();
    // Rest, follow or wander while grazing.
    void Pastar();
    // Keeps clear of the herd's deer on its next step.
    void Espaciar();
    // Inside the world and reachable in a straight line; with reiniciar an invalid destination
    // becomes the deer's position.
    bool DestinoValido(bool reiniciar);

    bool EstaHuyendo() const { return huyendo != 0; }
    bool EstaApartandose() const { return apartandose != 0; }
    bool EstaDescansando() const { return descansando != 0; }
    bool EstaApretado() const { return apretado != 0; }
    bool EstaSiguiendo() const { return siguiendo != 0; }
    bool EstaSobresaltado() const { return sobresaltado != 0; }
    int32_t DarIdSeguido() const { return idSeguido; }
    float DarVelocidadHuida() const { return velocidadHuida; }
    float DarRadioAlarma() const { return radioAlarma; }
    float DarRadioAlarmaBase() const { return radioAlarmaBase; }
    const TVector2D& DarDestino() const { return destino; }
    void PonerDestino(const TVector2D& punto) { destino = punto; }
    // The troops of the current list (those seen; a troop beyond 8 is a threat from its second
    // sight on).
    const CLista<int32_t>& DarAmenazas() const { return listas[listaActual]; }
    int32_t DarNumAmenazasContadas() const { return static_cast<int32_t>(contadas.size()); }

private:
    // A rest starts with one chance in five (AleatorioEntero of 5 gives 1).
    bool DecidirDescanso();
    // The deer's own position is its destination (within 0.000001).
    bool EnDestino() const;
    // Walks to its destination at the speed.
    void Caminar(float velocidad);
    void Detener();
    // A periodic step whose counter ran out: true, and the next wait drawn.
    static bool Toca(int32_t* contador);
    // Another shy deer of its definition, as a critter; null for anything else.
    const CCritter* OtroCiervo(const CEnte* ente) const;
    // Its brain when it is one of these.
    static const CCerebroCiervoMiedoso* CerebroDe(const CCritter* critter);
    // The flight's destination for the aim (degrees) and length, drawn along with the herd.
    void DestinoHuida(float aim, float largo, bool conManada, const TVector2D& manada);
    // Whether the troop counts as a threat at this check; lists it in the current list.
    void AnotarTropa(const CEnte* tropa, float distancia2, const CLista<int32_t>& anterior);
    const CTropa* BuscarTropa(int32_t id) const;

    int32_t listaActual = 0;
    int32_t idSeguido = -1;
    float velocidadHuida = 0.0f;
    float radioAlarmaBase = 20.0f;
    float radioAlarma = 20.0f;
    int32_t contadorReposo = 0;
    int32_t contadorAmenaza = 0;
    int32_t contadorContagio = 0;
    int32_t contadorPastar = 0;
    int32_t contadorEspaciar = 0;
    uint8_t primerPaso = 1;
    uint8_t siguiendo = 0;
    uint8_t huyendo = 0;
    uint8_t apartandose = 0;
    uint8_t sobresaltado = 0;
    uint8_t descansando = 0;
    uint8_t apretado = 0;
    TVector2D destino;
    CLista<int32_t> listas[2];
    // The threats of the last check, in the order they were found; not saved, rebuilt by every
    // check before the flight reads them.
    std::vector<int32_t> contadas;
};
