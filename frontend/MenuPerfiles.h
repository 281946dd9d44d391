#pragma once
// "MenuPerfiles": the player profiles ("Perfiles\*.usr") listed by their players' names; a
// profile is chosen from the list or by typing its player's name, created from a typed name (after
// a confirmation when typed and Enter pressed) and deleted after a confirmation. A chosen profile
// becomes the current one and the controller moves on.
#include <cstdint>

#include "base/ListadoFicheros.h"
#include "frontend/MenuVentana.h"

class CMenuPerfiles : public CMenuVentana {
public:
    static constexpr const char* kPatronPerfiles = "Perfiles\\*.usr";
    static constexpr int kLongNombre = 256;
    // The pending actions.
    static constexpr int32_t kAccionNinguna = 0;
    static constexpr int32_t kAccionCrear = 1;
    static constexpr int32_t kAccionBorrar = 2;
    static constexpr int32_t kAccionError = -1;
    // The popups' kinds.
    static constexpr int32_t kPopupConfirmacion = 128;
    static constexpr int32_t kPopupError = 129;

    ~CMenuPerfiles() override;

    // The window, then the profile files listed; 1 when they cannot be.
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    void Tick(uint32_t tiempo) override;
    // Shown: the lines filled; the rating logo only while no profile is current.
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    int32_t DarAccion() const { return accion; }
    const char16_t* DarNombrePendiente() const { return pendiente; }
    int32_t DarNumFicheros() const { return ficheros.DarNumElementos(); }

private:
    [[nodiscard]] int32_t ListarFicheros();
    void RellenarLista();
    void MarcarPerfilActual(bool hayActual);
    // "CrearPerfil" only for a typed name no line has.
    void ReglaCrear();
    // The profile of that player becomes current; with preguntar a missing one is offered for
    // creation. Whether it became current.
    bool UsarPerfil(const char16_t* nombre, bool preguntar);
    bool CrearPerfil(const char16_t* nombre);
    void BorrarPerfil(const char16_t* nombre);
    bool EventoPopup(const TEventoGUI& evento);
    void AceptarPopup();
    void PedirBorrado();
    const char16_t* TextoEdicion() const;
    void VaciarEdicion() const;

    CListaFicheros ficheros;
    char16_t pendiente[kLongNombre] = u"";
    int32_t accion = kAccionNinguna;
    bool refrescar = false;
};
