/*
 * Keeps two process-wide registries: a map from class name to category, and a list of registered
 * classes. Lookups in both ignore letter case. LimparRegistroClasses empties both at once.
 */
#include "core/TFormularioCategoria.h"

#include <QHash>
#include <QList>

namespace {

// This function-local static is created on first use, so registration can happen during static
// initialization in other files.
QHash<QString, QString>& Categorias()
{
    static QHash<QString, QString> Mapa;
    return Mapa;
}

QList<TClasseRegistrada>& Classes()
{
    static QList<TClasseRegistrada> Lista;
    return Lista;
}

} // namespace

void TFormularioCategoria::RegistrarFormulario(const QString& NomeClasse, const QString& Categoria)
{
    // Both key and value are stored uppercased. Registering the same name again replaces the
    // earlier category.
    Categorias().insert(NomeClasse.toUpper(), Categoria.toUpper());
}

QString TFormularioCategoria::ObterCategoria(const QString& NomeClasse)
{
    // A name that was never registered falls back to "GERAL".
    return Categorias().value(NomeClasse.toUpper(), QStringLiteral("GERAL"));
}

QStringList TFormularioCategoria::ObterTodasCategorias()
{
    return Categorias().values();
}

void RegistrarClasse(const TClasseRegistrada& Classe)
{
    for (TClasseRegistrada& Existente : Classes())
        if (Existente.Nome.compare(Classe.Nome, Qt::CaseInsensitive) == 0) {
            // The existing entry is replaced in place and keeps its position in the list.
            Existente = Classe;
            return;
        }
    Classes().append(Classe);
}

// The returned pointer points into the list and becomes invalid after a later append or a clear.
const TClasseRegistrada* ProcurarClasse(const QString& Nome)
{
    for (const TClasseRegistrada& Classe : Classes())
        if (Classe.Nome.compare(Nome, Qt::CaseInsensitive) == 0)
            return &Classe;
    return nullptr;
}

QStringList ListarClassesRegistradas()
{
    QStringList Nomes;
    for (const TClasseRegistrada& Classe : Classes())
        Nomes << Classe.Nome;
    return Nomes;
}

void LimparRegistroClasses()
{
    Categorias().clear();
    Classes().clear();
}
