// El bosque de Teutoburgo: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_BARBAROS_01
	*DESCRIPCION LTEXT_DESC_MISION_BARBAROS_01
	*ESCENARIO
	{
		*MINIMAPA "Mapas\Barbaros01\Barbaros01_minimapa.tga"
	}
}
